// The tutorial on the table scene: its camera tour, its triggers and queue, and its manners with
// the game flow (it waits for the player's input and never takes the camera from the flow).
#include <map>

#include "TelephoneSceneTest.h"
#include "ExpectVec.h"
#include "camera/LimitedCameraLook.h"
#include "camera/WASDCameraMovement.h"
#include "interaction/FocusableObject.h"
#include "items/ShopRefreshButton.h"
#include "shotgun/ShotGunState.h"

namespace {

using Kind = TutorialFlowController::TutorialCameraKind;
using TutorialId = TutorialFlowController::TutorialId;

// Fixture for the tutorial on the table scene. On top of the telephone fixture's helpers it
// records which tutorials have spoken, reads the camera's locks and can leave a single tutorial
// switched on.
class TutorialSceneTest : public TelephoneSceneTest {
protected:
    TutorialSceneTest() {
        // The handler reads tutorial through this at each event, so after a test points it at a
        // newly loaded scene's controller, that one's calls are recorded. The LineIndex check
        // gives a call one entry however many lines it has.
        lineSubscription = GameEventBus::Subscribe<DialogueLineStartedEvent>([this](const DialogueLineStartedEvent& e) {
            if (e.Source.GetObject() == tutorial && e.LineIndex == 0) firstLines.push_back(e.Line.Text());
        });
    }
    // Locked and free are not opposites: each needs all three flags to agree. With the look locked
    // but walking free both return false, so a half-released camera fails either check.
    bool CameraControlsLocked() const {
        const auto* look = camera->GetComponent<LimitedCameraLook>();
        const auto* walk = camera->GetComponent<WASDCameraMovement>();
        return look->IsLookLocked() && look->IsExternallyControlled() && walk->IsMovementLocked();
    }
    bool CameraControlsFree() const {
        const auto* look = camera->GetComponent<LimitedCameraLook>();
        const auto* walk = camera->GetComponent<WASDCameraMovement>();
        return !look->IsLookLocked() && !look->IsExternallyControlled() && !walk->IsMovementLocked();
    }
    bool TutorialIdle() const { return !tutorial->HasActiveTutorial() && !tutorial->IsQueueRunning(); }
    // Answers the ringing telephone and reads the call to its end, then lets the camera come home.
    bool TakeCall() {
        if (!RunUntilRinging()) return false;
        // The ring alone is not enough, because the answer is a player's action and has to wait
        // until the player may act.
        if (!RunUntil([this] { return PlayerMayAct(); })) return false;
        AnswerPhone();
        // With another tutorial queued the next call can ring before the controller is ever idle,
        // so either state ends the wait. Waiting for idle alone would stall on a ring that nobody
        // answers.
        return ReadThroughDialogue() && RunUntil([this] { return TutorialIdle() || phone->IncomingCallActive(); });
    }
    // Leaves exactly one tutorial enabled. Tests call it before StartGame, so that the opening
    // call is already settled when the game flow starts.
    void OnlyTutorial(TutorialId id) {
        tutorial->playStartGameTutorial = id == TutorialId::StartGame;
        tutorial->playFirstPickUpShotGunTutorial = id == TutorialId::FirstPickUpShotGun;
        tutorial->playFirstReloadTutorial = id == TutorialId::FirstReload;
        tutorial->playFirstShotTutorial = id == TutorialId::FirstShot;
        tutorial->playEnterSecondLevelTutorial = id == TutorialId::EnterSecondLevel;
    }

    std::vector<std::string> firstLines;  // the first line of every tutorial call that started
    // Declared after firstLines and so destroyed before it, as the handler writes into that
    // vector.
    EventSubscription lineSubscription;
};

}  // namespace

TEST_F(TutorialSceneTest, TheFirstCallsCameraVisitsItsPosesInOrderAndComesHome) {
    StartGame();
    ASSERT_TRUE(RunUntilRinging());
    ASSERT_TRUE(RunUntil([this] { return PlayerMayAct(); }));
    // Taken before the phone is answered, since the tour then moves the camera; the same point is
    // the reference for the homecoming below.
    const eng::Vec3 seat = camera->GetTransform().Position();
    ExpectVecNear(seat, tutorial->defaultCameraPose->Position(), 1e-4f);
    AnswerPhone();
    const std::vector<TutorialFlowController::TutorialStep> steps = TutorialFlowController::CreateTutorial(TutorialId::StartGame).Steps;
    // Carried from line to line: a step whose PoseFor is null leaves the camera where the previous
    // step put it, so the expected position must stay as well.
    eng::Vec3 expected = seat;
    for (std::size_t line = 0; line < steps.size(); ++line) {
        SCOPED_TRACE(steps[line].Text);
        // Both conditions matter. The index changes when a line starts, and only a fully revealed
        // line lets the press at the end of the loop move on to the next one.
        ASSERT_TRUE(RunUntil([&] { return dialogue->CurrentLineIndex() == static_cast<int>(line) && dialogue->IsLineFullyRevealed(); }));
        StepSeconds(tutorial->cameraMoveDuration);
        if (eng::Transform* pose = tutorial->PoseFor(steps[line].CameraKind)) expected = pose->Position();
        ExpectVecNear(camera->GetTransform().Position(), expected, 1e-4f);
        EXPECT_TRUE(CameraControlsLocked());
        // There is no press after the last line, so the wait for idle below also requires the
        // tutorial to end without one.
        if (line + 1 < steps.size()) PressSpace();
    }
    ASSERT_TRUE(RunUntil([this] { return TutorialIdle(); }));
    ExpectVecNear(camera->GetTransform().Position(), seat, 1e-4f);
    EXPECT_TRUE(CameraControlsFree());
    EXPECT_FALSE(PhoneFocus()->IsFocused());
    // Enemy, gun and shells, each framed in front of its camera.
    for (Kind kind : {Kind::Enemy, Kind::ShotGun, Kind::BulletInfo}) EXPECT_NE(tutorial->PoseFor(kind), nullptr);
}

TEST_F(TutorialSceneTest, EveryPoseIsAuthoredAndLooksAtItsObjectFromAboveTheTable) {
    for (int k = 1; k <= 9; ++k) {
        const auto kind = static_cast<Kind>(k);
        SCOPED_TRACE(k);
        eng::Transform* pose = tutorial->PoseFor(kind);
        ASSERT_NE(pose, nullptr);
        EXPECT_GT(pose->Position().y, 0.9f);
        // Looking down and forward-ish, never back at the player's own chair.
        const eng::Vec3 forward = pose->Rotation() * eng::Vec3(0.0f, 0.0f, 1.0f);
        // Forward is the pose's +z axis in world space. A pose pitched 60 degrees down and facing
        // +z gives about (0, -0.87, 0.5) and passes; one turned round and pitched 30 degrees down
        // has z near -0.87 and fails.
        EXPECT_LT(forward.y, 0.0f);
        EXPECT_GT(forward.z, -0.2f);
    }
    // The trait and talisman lines have poses of their own.
    EXPECT_NE(tutorial->PoseFor(Kind::EnemyTraitItem), tutorial->PoseFor(Kind::EnemyAction));
    EXPECT_NE(tutorial->PoseFor(Kind::TalismanItem), tutorial->PoseFor(Kind::Button));
    EXPECT_EQ(tutorial->PoseFor(Kind::None), nullptr);
}

TEST_F(TutorialSceneTest, WhileThePhoneRingsItIsTheOnlyThingThePointerCanUse) {
    StartGame();
    ASSERT_TRUE(RunUntilRinging());
    ASSERT_TRUE(RunUntil([this] { return PlayerMayAct(); }));
    // The counts below are totals from here on, so whatever was logged before the ring must not be
    // in them.
    events.Clear();
    PointAt(eng::FindFirst<ShotGunState>()->GetTransform().Position());
    Step(20);  // past the hover grace
    Click();
    PointAt(eng::FindFirst<ShopRefreshButton>()->GetTransform().Position());
    Step(20);
    Click();
    EXPECT_EQ(events.Count("InspectableHoveredEvent"), 0);
    EXPECT_EQ(events.Count("ObjectFocusStartedEvent"), 0);
    EXPECT_EQ(events.Count("SceneInteractableClickedEvent"), 0);
    PointAtPhone();
    // The telephone reacts to the same pointer, which shows that the zero counts above come from
    // the blocked objects and not from a pointer that does nothing.
    Step(2);
    EXPECT_EQ(events.Count("InspectableHoveredEvent"), 1);
    Click();
    EXPECT_TRUE(PhoneFocus()->IsFocused());
    // The press that picked the telephone up did not also reveal the first line.
    EXPECT_FALSE(dialogue->IsLineFullyRevealed());
    // Pressing elsewhere does not put it down while it talks.
    PointAt(eng::FindFirst<ShotGunState>()->GetTransform().Position());
    StepSeconds(0.6f);
    EXPECT_TRUE(PhoneFocus()->IsFocused());
}

TEST_F(TutorialSceneTest, ACallTriggeredDuringTheEnemysTurnRingsOnlyOnceInputIsUnlocked) {
    OnlyTutorial(TutorialId::EnterSecondLevel);
    bool triggered = false;
    EventSubscription enemyTurn = GameEventBus::Subscribe<EnemyTurnIntentSequenceExecutionChangedEvent>(
        [&triggered](const EnemyTurnIntentSequenceExecutionChangedEvent& e) {
            // The event also reports the end of the sequence, and the guard keeps later
            // activations from publishing the level change again.
            if (!e.Active || triggered) return;
            triggered = true;
            GameEventBus::Publish(LevelProgressChangedEvent(2, 1));
        });
    StartGame();
    ASSERT_TRUE(RunUntil([this] { return PlayerMayAct(); }));
    GameEventBus::Publish(ReloadButtonClickedEvent{});
    ASSERT_TRUE(RunUntil([this] { return PlayerMayAct(); }));
    // The known shells go in once the reload is over, and a chance of 1 fixes the enemy's choice,
    // so the turn does not depend on random draws.
    eng::FindFirst<ShotGunState>()->LoadShells({ShotGunShellKind::Blank, ShotGunShellKind::Blank, ShotGunShellKind::Blank});
    flow->enemyShootPlayerChance = 1.0f;
    GameEventBus::Publish(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntil([&] { return triggered; }));
    EXPECT_TRUE(inputLocked);
    // The flow lifts its lock between the enemy's shots: the call still waits for the player's turn.
    for (int frame = 0; frame < 60 * 60 && !PlayerMayAct(); ++frame) {
        // Checked before each Step, so a ring in any frame where the player cannot act fails with
        // that frame's number. The limit of 3600 frames ends the loop if the turn never comes.
        ASSERT_FALSE(phone->IncomingCallActive()) << frame;
        Step();
    }
    ASSERT_TRUE(RunUntilRinging());
    EXPECT_TRUE(PlayerMayAct());
    AnswerPhone();
    ASSERT_TRUE(ReadThroughDialogue());
    EXPECT_EQ(firstLines, std::vector<std::string>{"幸运不错。。。"});
}

TEST_F(TutorialSceneTest, EachTutorialPlaysOnceInTriggerOrderPerSceneLoad) {
    // The second pass repeats everything on a freshly loaded scene: a tutorial that has played
    // must stay silent within one load and play again in the next.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        firstLines.clear();
        StartGame();
        ASSERT_TRUE(TakeCall());
        FocusableObject* gunFocus = eng::FindFirst<ShotGunState>()->GetComponent<FocusableObject>();
        // Each trigger twice; the reload completes while the pick-up call is still ringing.
        for (int twice = 0; twice < 2; ++twice) GameEventBus::Publish(ObjectFocusStartedEvent(gunFocus));
        for (int twice = 0; twice < 2; ++twice) GameEventBus::Publish(ReloadCompletedEvent{});
        // Two calls for four events: the first is the pick-up tutorial, the second the reload
        // tutorial that was queued behind it.
        ASSERT_TRUE(TakeCall());
        ASSERT_TRUE(TakeCall());
        // Either kind of shot can trigger the first-shot tutorial, but both together give one
        // call. The repeated game start adds none, as its tutorial has already played in this
        // load.
        GameEventBus::Publish(ShootEnemyCompletedEvent{});
        GameEventBus::Publish(ShootPlayerCompletedEvent{});
        GameEventBus::Publish(GameFlowStartedEvent{});
        ASSERT_TRUE(TakeCall());
        GameEventBus::Publish(LevelProgressChangedEvent(3, 2));  // not the second level
        GameEventBus::Publish(LevelProgressChangedEvent(2, 1));
        GameEventBus::Publish(LevelProgressChangedEvent(2, 1));
        ASSERT_TRUE(TakeCall());
        // Three quiet seconds give a wrongly queued duplicate time to ring before the list is
        // compared.
        StepSeconds(3.0f);
        EXPECT_FALSE(phone->IncomingCallActive());
        EXPECT_EQ(firstLines, (std::vector<std::string>{"你来了。。。很好", "很好，你需要给枪装弹", "接下来你可以选择朝自己开枪还是朝敌人开枪",
                                                        "现在让我给你介绍其他东西", "幸运不错。。。"}));
        engine.LoadScene(TableScene::Name);
        Step();
        // The fixture's pointers still refer to the old scene's objects and must be fetched again
        // before the next pass uses them.
        flow = eng::FindFirst<GameFlowController>();
        phone = eng::FindFirst<PhoneFocusDialogue>();
        dialogue = eng::FindFirst<DialogueUIController>();
        tutorial = eng::FindFirst<TutorialFlowController>();
        camera = eng::Camera::Main();
        Step();
    }
}

TEST_F(TutorialSceneTest, ATutorialThatEndsInTheMiddleOfAFlowLeavesTheCameraToTheFlow) {
    OnlyTutorial(TutorialId::StartGame);
    StartGame();
    ASSERT_TRUE(RunUntilRinging());
    ASSERT_TRUE(RunUntil([this] { return PlayerMayAct(); }));
    AnswerPhone();
    ASSERT_TRUE(ReadThroughDialogue());
    // A quick player reloads while the camera is still on its way home.
    Step();
    // The dialogue is over but the tutorial is not, because it still has to bring the camera home.
    // This overlap is what the test needs.
    ASSERT_TRUE(tutorial->HasActiveTutorial());
    GameEventBus::Publish(ReloadButtonClickedEvent{});
    // Nothing is stepped in between, so the flow takes its lock within the Publish call.
    ASSERT_TRUE(inputLocked);
    ASSERT_TRUE(RunUntil([this] { return !tutorial->HasActiveTutorial(); }, 5.0f));
    // The tutorial has ended while the flow still holds its lock. If that ending released the
    // camera controls, the first check here would fail; they may come free only together with the
    // input.
    while (inputLocked) {
        ASSERT_TRUE(CameraControlsLocked());
        Step();
    }
    EXPECT_TRUE(CameraControlsFree());
}
