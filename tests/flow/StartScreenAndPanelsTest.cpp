/*
 * Checks the screens around the game: the start screen, the gold display and the end panel.
 * StartScreenTest boots the scene but leaves the game unstarted, so its tests can click the real
 * buttons or change the scene before the first frame. The panel tests use TableFlowTest, where the
 * game already runs, and mostly publish the deciding events directly instead of playing up to
 * them. The last suite runs the end panel with its controller disabled or its object inactive.
 */
#include "TableFlowTest.h"

#include "screens/EndPanelUIController.h"
#include "screens/MainPanelView.h"
#include "render/Camera.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

class StartScreenTest : public EngineTest {
protected:
    // Unlike TableFlowTest, this neither steps a frame nor begins the game, so a test can still
    // change the flow's references before the first frame.
    StartScreenTest() {
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        flow = eng::FindFirst<GameFlowController>();
    }
    GameFlowController* flow = nullptr;
};

}  // namespace

TEST_F(StartScreenTest, TheStartScreenWaitsForItsButton) {
    Step();
    EXPECT_TRUE(flow->startGameUIRoot->ActiveSelf());
    EXPECT_FALSE(flow->mainPanelRoot->ActiveSelf());
    EXPECT_TRUE(flow->startGameButton->IsInteractable());
    // Time alone must not start the game; only the button does.
    StepSeconds(3.0f);
    EXPECT_EQ(flow->State(), GameFlowController::GameFlowState::NotStarted);

    // The log is created here, so it holds only what the clicks cause.
    EventLog events;
    flow->startGameButton->onClick.Invoke();
    flow->startGameButton->onClick.Invoke();  // a second click while the start routine runs
    // The root is hidden within the click itself, before any frame has run.
    EXPECT_FALSE(flow->startGameUIRoot->ActiveSelf());
    StepSeconds(1.0f);
    // Two clicks still give one start, so the routine does not begin twice.
    EXPECT_EQ(events.Count("GameFlowStartedEvent"), 1);
    EXPECT_TRUE(flow->mainPanelRoot->ActiveSelf());
    EXPECT_FALSE(flow->startGameButton->IsInteractable());
    EXPECT_FALSE(flow->quitGameButton->IsInteractable());
    // The camera has reached the game pose and it is the resting pose from now on.
    eng::Transform& camera = eng::Camera::Main()->GetTransform();
    // One second of stepping is enough for the camera to arrive.
    EXPECT_NEAR(camera.Position().z, -1.12f, 1e-3f);
}

TEST_F(StartScreenTest, WithoutAStartScreenTheGameStartsAtOnce) {
    // All of this happens before the first Step, because the flow decides in its first frame
    // whether there is a start screen to wait for.
    flow->startGameUIRoot->SetActive(false);
    flow->startGameUIRoot = nullptr;
    flow->startGameButton = nullptr;
    EventLog events;
    Step();
    EXPECT_EQ(events.Count("GameFlowStartedEvent"), 1);
}

TEST_F(StartScreenTest, TheQuitButtonQuits) {
    Step();
    // The click only raises the quit request, which the test can read without the process ending.
    flow->quitGameButton->onClick.Invoke();
    EXPECT_TRUE(eng::Application::IsQuitRequested());
}

class PanelsTest : public TableFlowTest {};

TEST_F(PanelsTest, TheMainPanelShowsTheGold) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    auto* panel = eng::FindFirst<MainPanelView>();
    ASSERT_NE(panel, nullptr);
    // No frame is stepped before the text is read, so the panel must follow the gold change
    // immediately.
    run->AddPlayerGold(4);
    EXPECT_EQ(panel->goldText->GetText(), "金币 9");  // 5 at the start, and 4
    // A negative amount is shown as 0 and not as -5.
    panel->SetGold(-5);
    EXPECT_EQ(panel->goldText->GetText(), "金币 0");
}

TEST_F(PanelsTest, CompletingTheLastLevelWinsAndTheWinPanelFadesIn) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    auto* end = eng::FindFirst<EndPanelUIController>(true);
    ASSERT_NE(end, nullptr);
    // Two rewards are taken before the end, which leaves three family members in the text checked
    // below.
    GameEventBus::Publish(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(RoguelikeRewardId::AddGold4), 0));
    GameEventBus::Publish(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(RoguelikeRewardId::AddGold4), 1));
    events.Clear();
    // Level 6 with five levels completed stands for having passed the last one, without playing
    // through them.
    GameEventBus::Publish(LevelProgressChangedEvent(6, 5));
    // The end panel locks input, then announces the end; the flow locks input again as it stops.
    EXPECT_TRUE(InOrder({"LevelProgressChangedEvent", "PlayerInputLockChangedEvent", "GameEndedEvent", "PlayerInputLockChangedEvent"}));
    EXPECT_EQ(events.Count("GameEndedEvent"), 1);
    EXPECT_EQ(events.Of("GameEndedEvent"), (std::vector<std::string>{R"({"type":"GameEndedEvent","Won":true})"}));
    EXPECT_FALSE(end->winPanel->ActiveInHierarchy());  // after a second of real time
    // Just past the one second delay, so the panel is up while the mask is still given time to
    // fade.
    StepSeconds(1.05f);
    EXPECT_TRUE(end->winPanel->ActiveInHierarchy());
    EXPECT_FALSE(end->lostPanel->ActiveInHierarchy());
    EXPECT_EQ(end->rescuedFamilyText->GetText(), "你救出了3位家人");
    // Lets the fade finish; w is the mask's alpha, which must end at full cover.
    StepSeconds(0.9f);
    EXPECT_FLOAT_EQ(end->maskImage->Color().w, 1.0f);
    EXPECT_TRUE(end->maskImage->raycastTarget);
    // Nothing more once ended.
    events.Clear();
    // A death after the win must not announce a second end.
    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Player));
    EXPECT_EQ(events.Count("GameEndedEvent"), 0);
}

TEST_F(PanelsTest, TheMainMenuButtonReloadsTheScene) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // The reload destroys the old controller, which would leave the fixture's raw pointer
    // dangling. The Ref can be tested afterwards and turns false once its object is gone.
    eng::Ref<GameFlowController> oldFlow = flow;
    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Player));
    auto* end = eng::FindFirst<EndPanelUIController>(true);
    EXPECT_TRUE(end->lostPanel->ActiveInHierarchy());
    // A slowed clock is set on purpose, so that the value 1 at the end proves the reload path
    // resets it.
    eng::Time::SetTimeScale(0.2f);
    end->mainMenuButton->onClick.Invoke();
    // One frame is enough to carry out the requested reload.
    Step();
    EXPECT_FALSE(oldFlow);
    EXPECT_NE(eng::FindFirst<GameFlowController>(), nullptr);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
}

TEST_F(PanelsTest, OnlyThePlayersFirstDeathEndsTheRun) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    events.Clear();
    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Enemy));
    // The flag decides: a player's death marked false is ignored, and the same event marked true
    // ends the run.
    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Player, false));
    EXPECT_EQ(events.Count("GameEndedEvent"), 0);
    GameEventBus::Publish(CharacterDiedEvent(GameCharacter::Player, true));
    EXPECT_EQ(events.Of("GameEndedEvent"), (std::vector<std::string>{R"({"type":"GameEndedEvent","Won":false})"}));
    auto* end = eng::FindFirst<EndPanelUIController>(true);
    EXPECT_TRUE(end->lostPanel->ActiveInHierarchy());  // at once when lost
    EXPECT_FALSE(end->winPanel->ActiveInHierarchy());
}

TEST_F(PanelsTest, EveryRewardTakenCostsAFamilyMember) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // Each reward costs one member, as two rewards leaving three shows in the win test. Six would
    // take the count below zero, but the text stops at 0.
    for (int i = 0; i < 6; ++i)
        GameEventBus::Publish(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(RoguelikeRewardId::HealPlayer2), 0));
    GameEventBus::Publish(LevelProgressChangedEvent(6, 5));
    StepSeconds(1.1f);
    EXPECT_EQ(eng::FindFirst<EndPanelUIController>(true)->rescuedFamilyText->GetText(), "你救出了0位家人");
}

namespace {

// One case of the suite below: which end is shown and how the controller is switched off
// beforehand.
struct InactiveEnd {
    const char* name;
    bool won;
    bool deactivateObject;  // else only the component is disabled
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// InactiveEnd; failures then print the case name instead of raw bytes.
void PrintTo(const InactiveEnd& c, std::ostream* out) { *out << c.name; }

class InactiveEndPanelTest : public TableFlowTest, public ::testing::WithParamInterface<InactiveEnd> {};

}  // namespace

// The end of the run shows its panel even when the controller is switched off at that moment:
// the win at once (there is nobody to wait the delay), the mask at full cover.
TEST_P(InactiveEndPanelTest, TheEndPanelShowsEvenFromAnInactiveController) {
    const InactiveEnd& c = GetParam();
    ASSERT_TRUE(RunUntilPlayerMayAct());
    auto* end = eng::FindFirst<EndPanelUIController>(true);
    ASSERT_NE(end, nullptr);
    if (c.deactivateObject) end->GetGameObject().SetActive(false);
    else end->SetEnabled(false);
    events.Clear();
    // Calls the controller directly, so the test covers the panel itself and not the event that
    // would normally lead to it.
    if (c.won) end->ShowWinPanel();
    else end->ShowLostPanel();
    // A single frame, where an active controller would take a second before showing the win panel.
    Step();
    EXPECT_EQ(events.Of("GameEndedEvent"), (std::vector<std::string>{c.won ? R"({"type":"GameEndedEvent","Won":true})"
                                                                           : R"({"type":"GameEndedEvent","Won":false})"}));
    EXPECT_EQ(end->winPanel->ActiveInHierarchy(), c.won);
    EXPECT_EQ(end->lostPanel->ActiveInHierarchy(), !c.won);
    EXPECT_FLOAT_EQ(end->maskImage->Color().w, 1.0f);
    EXPECT_TRUE(end->maskImage->raycastTarget);
}

// Two ends times two ways of switching off gives four cases. The names become part of the test
// names, so they must be unique and may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ends, InactiveEndPanelTest,
                         ::testing::Values(InactiveEnd{"WonComponentDisabled", true, false}, InactiveEnd{"WonObjectInactive", true, true},
                                           InactiveEnd{"LostComponentDisabled", false, false},
                                           InactiveEnd{"LostObjectInactive", false, true}),
                         [](const ::testing::TestParamInfo<InactiveEnd>& info) { return std::string(info.param.name); });
