/*
 * Exercises the notification screen as built from the game's own template, from its opening state
 * to its place on the world-space canvas. Health arrives as published events and modes are
 * switched by direct calls; the tests then step frames where a blink, a reveal, a layout or a
 * delayed destruction needs time. Results are read both from the controller's own lists and from
 * the objects in the tree, and the two can differ for a while: a lost heart leaves the list at
 * once but stays in the tree until its blink is over.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "data/GameContent.h"
#include "screens/NotificationScreenController.h"
#include "RunStateHelpers.h"
#include "ui/Image.h"
#include "ui/Text.h"
#include "ui/UiSystem.h"

using namespace eng;

namespace {

using Names = std::vector<std::string>;

// Records the colour of the image on its object after every frame's updates, as it is drawn.
class ColourProbe : public ComponentBase<ColourProbe> {
public:
    // Must be set before the next frame, as LateUpdate uses it unchecked, and the vector has to
    // outlive the probed object.
    std::vector<Vec4>* seen = nullptr;

protected:
    void LateUpdate() override { seen->push_back(GetComponent<Image>()->Color()); }
};

// The screen as the table scene gets it.
class NotificationScreenTest : public EngineTest {
protected:
    // Several tests read the opening state without stepping a frame, so they rely on the screen
    // being set up once Instantiate returns.
    NotificationScreenTest() {
        screen = Instantiate(*GameContent::CreateNotificationScreenTemplate())->GetComponent<NotificationScreenController>();
    }

    // Finds inactive children too, which the tests need to ask whether a hidden part is hidden. A
    // name that does not exist is not caught here.
    GameObject& Child(const std::string& name) const { return *screen->GetGameObject().FindChild(name); }
    const Text& TextOf(const std::string& name) const { return *Child(name).GetComponent<Text>(); }
    // Goes through the panel because both panels have a child called HpIcons.
    Transform& Icons(const std::string& panel) const { return Child(panel).FindChild("HpIcons")->GetTransform(); }

    // The active hearts of a panel, in display order.
    Names HeartNames(const std::string& panel) const {
        Names names;
        // The active check drops the hidden template; the pending check drops hearts that were
        // destroyed this frame but are still in the tree. A heart that is still blinking passes
        // both and is counted, although the controller's list has already let it go.
        for (Transform* icon : Icons(panel).Children())
            if (icon->GetGameObject().ActiveSelf() && !icon->GetGameObject().IsDestroyPending())
                names.push_back(icon->GetGameObject().GetName());
        return names;
    }
    int HeartCount(const std::string& panel) const { return static_cast<int>(HeartNames(panel).size()); }

    NotificationScreenController* screen = nullptr;
};

}  // namespace

TEST_F(NotificationScreenTest, StartsInRegularModeWithTheRegularMessage) {
    EXPECT_FALSE(Child("Info").ActiveSelf());
    EXPECT_TRUE(Child("PlayerHpInfo").ActiveSelf());
    EXPECT_TRUE(Child("EnemyHpInfo").ActiveSelf());
    // The regular message is written to the label even though the area around it is hidden.
    EXPECT_EQ(TextOf("Message").GetText(), "0 1");
    EXPECT_EQ(screen->messageText.Get(), &TextOf("Message"));
    EXPECT_EQ(screen->screenRoot.Get(), &Child("Info"));
    EXPECT_FALSE(Child("VictoryGold").ActiveSelf());
    for (const Ref<Text>& line : screen->victoryMessageTexts) EXPECT_FALSE(line->GetGameObject().ActiveSelf());
}

TEST_F(NotificationScreenTest, HealthEventsFillBothPanels) {
    PublishHealth(GameCharacter::Player, 3, 3, 0, "Player");
    PublishHealth(GameCharacter::Enemy, 2, 4, 0, "守门人");

    EXPECT_EQ(Child("PlayerHpInfo").FindChild("Name")->GetComponent<Text>()->GetText(), "Player");
    EXPECT_EQ(Child("PlayerHpInfo").FindChild("HealthText")->GetComponent<Text>()->GetText(), "3/3");
    EXPECT_EQ(Child("EnemyHpInfo").FindChild("Name")->GetComponent<Text>()->GetText(), "守门人");
    EXPECT_EQ(Child("EnemyHpInfo").FindChild("HealthText")->GetComponent<Text>()->GetText(), "2/4");
    EXPECT_EQ(HeartNames("PlayerHpInfo"), (Names{"HpIcon_1", "HpIcon_2", "HpIcon_3"}));
    EXPECT_EQ(HeartNames("EnemyHpInfo"), (Names{"HpIcon_1", "HpIcon_2"}));
    // The list holds the copies alone; the template is kept separately.
    EXPECT_EQ(screen->playerHealthUi.icons.size(), 3u);
    // The template is the container's first child and stays hidden.
    GameObject* heartTemplate = screen->playerHealthUi.templateIcon.Get();
    ASSERT_NE(heartTemplate, nullptr);
    EXPECT_EQ(heartTemplate->GetName(), "HpIcon");
    EXPECT_FALSE(heartTemplate->ActiveSelf());
    EXPECT_EQ(log.Entries().size(), 0u);
}

// A blank name must not block the rest of the event: the value still goes from 2/2 to 1/2.
TEST_F(NotificationScreenTest, AWhiteSpaceNameKeepsTheShownName) {
    PublishHealth(GameCharacter::Enemy, 2, 2, 0, "魔术师");
    PublishHealth(GameCharacter::Enemy, 1, 2, -1, "  ");
    EXPECT_EQ(Child("EnemyHpInfo").FindChild("Name")->GetComponent<Text>()->GetText(), "魔术师");
    EXPECT_EQ(Child("EnemyHpInfo").FindChild("HealthText")->GetComponent<Text>()->GetText(), "1/2");
}

// The maximum is raised to at least 1 and the current value held between 0 and it, so 5 of 3 reads
// "3/3" and -2 of 3 reads "0/3" with no hearts. A maximum of 0 is the special case: the text
// becomes "0/1" but the two hearts stay as they were.
TEST_F(NotificationScreenTest, HealthIsClampedForTextAndHearts) {
    struct Case {
        int current, max;
        const char* text;
        int hearts;  // after starting from two
    };
    for (Case c : {Case{0, 0, "0/1", 2}, Case{5, 3, "3/3", 3}, Case{-2, 3, "0/3", 0}, Case{1, 3, "1/3", 1}}) {
        SCOPED_TRACE(std::string(c.text));
        // Brings every case back to two hearts whatever the one before left. The delta of 0 makes
        // surplus hearts go without a blink, so none from an earlier case are still counted.
        PublishHealth(GameCharacter::Player, 2, 2, 0);
        Step();
        PublishHealth(GameCharacter::Player, c.current, c.max, 0);
        EXPECT_EQ(Child("PlayerHpInfo").FindChild("HealthText")->GetComponent<Text>()->GetText(), c.text);
        EXPECT_EQ(HeartCount("PlayerHpInfo"), c.hearts);
        EXPECT_EQ(static_cast<int>(screen->playerHealthUi.icons.size()), c.hearts);
        Step();
    }
}

TEST_F(NotificationScreenTest, LossesLeaveThePlayersHeartsFromTheEndAndTheEnemysFromTheStart) {
    PublishHealth(GameCharacter::Player, 3, 3, 0);
    PublishHealth(GameCharacter::Enemy, 3, 3, 0);
    // Delta 0: the surplus goes at once, without blinking.
    PublishHealth(GameCharacter::Player, 1, 3, 0);
    PublishHealth(GameCharacter::Enemy, 1, 3, 0);
    // Destroyed hearts remain children until the frame ends, and the child count below would
    // include them.
    Step();
    EXPECT_EQ(HeartNames("PlayerHpInfo"), (Names{"HpIcon_1"}));
    EXPECT_EQ(HeartNames("EnemyHpInfo"), (Names{"HpIcon_3"}));
    EXPECT_EQ(Icons("PlayerHpInfo").ChildCount(), 2);  // template and one heart

    // Gains append, numbered by the list length, so numbers come back.
    PublishHealth(GameCharacter::Player, 3, 3, 2);
    PublishHealth(GameCharacter::Enemy, 3, 3, 2);
    EXPECT_EQ(HeartNames("PlayerHpInfo"), (Names{"HpIcon_1", "HpIcon_2", "HpIcon_3"}));
    // The enemy's list had one heart left, HpIcon_3, so the new ones are numbered 2 and 3. Names
    // can therefore repeat, and a heart cannot be identified by its name.
    EXPECT_EQ(HeartNames("EnemyHpInfo"), (Names{"HpIcon_3", "HpIcon_2", "HpIcon_3"}));
}

TEST_F(NotificationScreenTest, ALostHeartBlinksThreeTimesThenGoes) {
    Step();  // the fade follows the frame time, which is 0 before the first frame
    PublishHealth(GameCharacter::Player, 2, 2, 0);
    // The reference turns false once the heart is destroyed, which ends the loop below. It has to
    // be taken before the loss, as the heart leaves the list with that event.
    Ref<GameObject> lost = screen->playerHealthUi.icons.back();
    std::vector<Vec4> drawn;  // the heart's colour as each frame's UI pass sees it
    lost->AddComponent<ColourProbe>()->seen = &drawn;
    PublishHealth(GameCharacter::Player, 1, 2, -1);
    EXPECT_EQ(screen->playerHealthUi.icons.size(), 1u);  // out of the list at once

    int frames = 0;
    // The limit of 120 frames, two seconds, keeps the test from hanging if the heart never goes.
    while (lost && frames < 120) {
        Step();
        ++frames;
    }
    EXPECT_FALSE(lost);
    // Three fades of 0.12 s at 60 frames a second, eight frames each; the heart goes with the last.
    ASSERT_EQ(frames, 24);
    ASSERT_EQ(drawn.size(), 24u);
    int fadesToZero = 0;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_FLOAT_EQ(drawn[i].r, 0.9f) << i;  // only alpha is written
        // Counts the moments at which alpha reaches zero, so several zero frames in a row are one
        // fade.
        if (drawn[i].a == 0.0f && (i == 0 || drawn[i - 1].a != 0.0f)) ++fadesToZero;
    }
    EXPECT_EQ(fadesToZero, 3);
    EXPECT_LT(drawn[0].a, 1.0f);
    EXPECT_GT(drawn[0].a, drawn[1].a);
    EXPECT_GT(drawn[7].a, 0.8f);        // back up after the first fade...
    EXPECT_EQ(drawn.back().a, 0.0f);    // ...but not after the third
}

// The heart lost first is still blinking when the gain arrives. The gain must make a new heart,
// which takes the free number 3 again, while the old one finishes its blink and goes.
TEST_F(NotificationScreenTest, AGainDuringABlinkDoesNotReviveTheBlinkingHeart) {
    PublishHealth(GameCharacter::Player, 3, 3, 0);
    PublishHealth(GameCharacter::Player, 2, 3, -1);
    PublishHealth(GameCharacter::Player, 3, 3, 1);
    EXPECT_EQ(screen->playerHealthUi.icons.size(), 3u);
    // Outlasts the blink of 24 frames, or 0.4 s.
    StepSeconds(0.5f);
    EXPECT_EQ(HeartNames("PlayerHpInfo"), (Names{"HpIcon_1", "HpIcon_2", "HpIcon_3"}));
    // The template and three hearts; a fifth child would be the blinking heart left behind.
    EXPECT_EQ(Icons("PlayerHpInfo").ChildCount(), 4);
}

// The blink is a routine that needs a running component. The first call takes the hearts from
// three to one with a disabled owner, the second from one to none with no owner; in both cases
// they must be destroyed directly. One frame is far too short for a blink, so an empty row after
// it proves that.
TEST_F(NotificationScreenTest, HeartsGoAtOnceWhenTheOwnerCannotRunRoutines) {
    PublishHealth(GameCharacter::Player, 3, 3, 0);
    auto* owner = CreateGameObject("Owner")->AddComponent<NotificationScreenController>();
    owner->SetEnabled(false);
    screen->playerHealthUi.UpdateHealth(owner, &screen->GetTransform(), "", 1, 3, true);
    screen->playerHealthUi.UpdateHealth(nullptr, &screen->GetTransform(), "", 0, 3, true);
    Step();
    EXPECT_EQ(HeartCount("PlayerHpInfo"), 0);
    EXPECT_EQ(Icons("PlayerHpInfo").ChildCount(), 1);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(NotificationScreenTest, ShowAndShowRegularSwitchTheMode) {
    screen->Show("敌人的回合");
    EXPECT_TRUE(Child("Info").ActiveSelf());
    EXPECT_FALSE(Child("PlayerHpInfo").ActiveSelf());
    EXPECT_FALSE(Child("EnemyHpInfo").ActiveSelf());
    EXPECT_EQ(TextOf("Message").GetText(), "敌人的回合");

    screen->ShowRegular();
    EXPECT_FALSE(Child("Info").ActiveSelf());
    EXPECT_TRUE(Child("PlayerHpInfo").ActiveSelf());
    EXPECT_EQ(TextOf("Message").GetText(), "0 1");

    screen->Show("新的一轮");
    // Setting the regular message also leaves message mode, without a call to ShowRegular.
    screen->SetRegularMessage("1 0");
    EXPECT_FALSE(Child("Info").ActiveSelf());
    EXPECT_EQ(TextOf("Message").GetText(), "1 0");
    EXPECT_EQ(screen->regularMessage, "1 0");
}

// The panels are hidden when the event arrives, so it must reach them while inactive, or they
// would come back with old values.
TEST_F(NotificationScreenTest, HealthFollowsWhileTheMessageIsShown) {
    screen->Show("正在清理现场");
    PublishHealth(GameCharacter::Enemy, 5, 5, 0, "恶魔祭司");
    screen->ShowRegular();
    EXPECT_EQ(HeartCount("EnemyHpInfo"), 5);
    EXPECT_EQ(Child("EnemyHpInfo").FindChild("Name")->GetComponent<Text>()->GetText(), "恶魔祭司");
}

TEST_F(NotificationScreenTest, VictoryShowsTheGoldAndTypesTheLinesOneAfterAnother) {
    const Names authored{"对面的椅子空了。", "这一次，枪口放过了你。", "门外，又响起了脚步声……"};
    ASSERT_EQ(screen->victoryMessageTexts.size(), 3u);
    // The authored texts are compared before the reveal starts, since ShowVictory empties the
    // lines that are still waiting.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(screen->victoryMessageTexts[i]->GetText(), authored[i]);
    screen->victoryCharacterRevealInterval = 0.1f;
    screen->victoryMessageRevealInterval = 0.5f;
    Text& first = *screen->victoryMessageTexts[0];
    Text& second = *screen->victoryMessageTexts[1];

    // The first character is typed within the call, so the checks that follow need no frame.
    screen->ShowVictory(VictoryRewardInfo(1, 7));
    EXPECT_TRUE(screen->IsRevealingVictory());
    EXPECT_TRUE(Child("Info").ActiveSelf());
    EXPECT_FALSE(Child("PlayerHpInfo").ActiveSelf());
    EXPECT_EQ(TextOf("Message").GetText(), "");
    EXPECT_TRUE(Child("VictoryGold").ActiveSelf());
    EXPECT_EQ(TextOf("VictoryGold").GetText(), "7");
    EXPECT_EQ(first.GetText(), "对");
    EXPECT_TRUE(first.GetGameObject().ActiveSelf());
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());
    EXPECT_EQ(second.GetText(), "");

    // The second character is due at 0.1 s and the third at 0.2 s, so this lands between them.
    StepSeconds(0.15f);
    EXPECT_EQ(first.GetText(), "对面");
    // Eight characters typed by 0.7 s, the last one waited for, then the message interval: 1.3 s.
    StepSeconds(1.1f);  // 1.25 s
    EXPECT_EQ(first.GetText(), authored[0]);
    EXPECT_FALSE(second.GetGameObject().ActiveSelf());
    StepSeconds(0.1f);  // 1.35 s
    EXPECT_TRUE(second.GetGameObject().ActiveSelf());
    EXPECT_EQ(second.GetText(), "这");

    // The other lines have eleven and twelve characters and take 1.6 s and 1.7 s with their waits,
    // so the reveal ends at about 4.6 s; this step reaches 6.35 s.
    StepSeconds(5.0f);
    EXPECT_FALSE(screen->IsRevealingVictory());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(screen->victoryMessageTexts[i]->GetText(), authored[i]);
}

TEST_F(NotificationScreenTest, ShowDuringTheRevealStopsItAndHidesTheVictory) {
    screen->ShowVictory(VictoryRewardInfo(2, 4));
    StepSeconds(0.1f);
    const std::string typed = screen->victoryMessageTexts[0]->GetText();
    ASSERT_FALSE(typed.empty());
    screen->Show("正在清理现场");
    EXPECT_FALSE(screen->IsRevealingVictory());
    EXPECT_FALSE(Child("VictoryGold").ActiveSelf());
    for (const Ref<Text>& line : screen->victoryMessageTexts) EXPECT_FALSE(line->GetGameObject().ActiveSelf());
    EXPECT_EQ(TextOf("Message").GetText(), "正在清理现场");
    // Gives a reveal that was not really stopped time to show a line again.
    StepSeconds(3.0f);
    for (const Ref<Text>& line : screen->victoryMessageTexts) EXPECT_FALSE(line->GetGameObject().ActiveSelf());
}

// The third line has been emptied but not reached when the reveal is cut short. Its authored text
// has to be put back, or the next victory would read an empty line from the label.
TEST_F(NotificationScreenTest, AnInterruptedRevealKeepsTheLinesWholeForTheNextVictory) {
    const std::string third = screen->victoryMessageTexts[2]->GetText();
    screen->ShowVictory(VictoryRewardInfo(1, 3));
    StepSeconds(0.2f);
    screen->ShowRegular();
    EXPECT_EQ(screen->victoryMessageTexts[2]->GetText(), third);

    // The labels are read again at every victory.
    screen->victoryMessageTexts[2]->SetText("又赢了");
    screen->victoryCharacterRevealInterval = 0.0f;
    screen->victoryMessageRevealInterval = 0.0f;
    screen->ShowVictory(VictoryRewardInfo(2, 3));
    EXPECT_FALSE(screen->IsRevealingVictory());  // everything typed within the call
    EXPECT_EQ(screen->victoryMessageTexts[2]->GetText(), "又赢了");
    EXPECT_TRUE(screen->victoryMessageTexts[2]->GetGameObject().ActiveSelf());
}

// Clear differs from ShowRegular in that the message area stays up: it empties the text, stops a
// running reveal and hides the gold, but does not bring the panels back.
TEST_F(NotificationScreenTest, ClearStopsTheRevealAndEmptiesTheMessageInTheSameMode) {
    screen->Show("敌人的回合");
    screen->Clear();
    EXPECT_TRUE(Child("Info").ActiveSelf());
    EXPECT_EQ(TextOf("Message").GetText(), "");

    screen->ShowVictory(VictoryRewardInfo(1, 2));
    screen->Clear();
    EXPECT_FALSE(screen->IsRevealingVictory());
    EXPECT_TRUE(Child("Info").ActiveSelf());
    EXPECT_FALSE(Child("VictoryGold").ActiveSelf());
}

TEST_F(NotificationScreenTest, TheRunStatesInitialStateFillsThePanels) {
    CreateRunState([](GameGlobalManager& m) {
        m.playerMaxHealth = 4;
        m.defaultEnemyName = "敌人";
    });
    // The run state announces its opening values during this frame; the screen exists already and
    // so receives them.
    Step();
    EXPECT_EQ(HeartCount("PlayerHpInfo"), 4);
    EXPECT_EQ(Child("PlayerHpInfo").FindChild("Name")->GetComponent<Text>()->GetText(), "Player");
    EXPECT_EQ(Child("PlayerHpInfo").FindChild("HealthText")->GetComponent<Text>()->GetText(), "4/4");
    // The enemy's maximum is not set above, so this count comes from the run state's own default.
    EXPECT_EQ(HeartCount("EnemyHpInfo"), 3);
}

// A copy is made in the middle of a reveal. Setting itself up must not stop the original's routine
// or reset its labels.
TEST_F(NotificationScreenTest, ACopyOfARunningScreenLeavesTheOriginalsRevealAlone) {
    screen->ShowVictory(VictoryRewardInfo(1, 5));
    Instantiate(screen->GetGameObject());
    EXPECT_TRUE(screen->IsRevealingVictory());
    StepSeconds(0.2f);
    // The first character takes three bytes in UTF-8, so more than three means that typing went on
    // after the copy was made.
    EXPECT_GT(screen->victoryMessageTexts[0]->GetText().size(), 3u);
}

// The event is published afresh after enabling; the one sent while the screen was disabled is not
// what fills the hearts here.
TEST_F(NotificationScreenTest, DisabledScreensIgnoreHealthEvents) {
    screen->SetEnabled(false);
    PublishHealth(GameCharacter::Player, 3, 3, 0, "Player");
    EXPECT_EQ(HeartCount("PlayerHpInfo"), 0);
    screen->SetEnabled(true);
    PublishHealth(GameCharacter::Player, 3, 3, 0, "Player");
    EXPECT_EQ(HeartCount("PlayerHpInfo"), 3);
}

TEST_F(NotificationScreenTest, TheHeartsStandInARowOnTheWorldSpaceScreen) {
    PublishHealth(GameCharacter::Player, 3, 3, 0, "Player");
    // The layout places the hearts during the frame; before it their positions are not settled.
    Step();
    Transform& icons = Icons("PlayerHpInfo");
    ASSERT_EQ(icons.ChildCount(), 4);
    // Child 0 is the hidden template, so the hearts start at 1. It must take no room in the row,
    // or the centring checked below would be off.
    const Vec3 first = icons.GetChild(1)->Position();
    const Vec3 second = icons.GetChild(2)->Position();
    const Vec3 third = icons.GetChild(3)->Position();
    // 64-unit hearts 12 units apart, a thousandth of a world unit each.
    EXPECT_NEAR(second.x - first.x, 0.076f, 1e-5f);
    EXPECT_NEAR(third.x - second.x, 0.076f, 1e-5f);
    EXPECT_NEAR(second.y, first.y, 1e-6f);
    // The player's row is centred in the left half of the 0.96-wide screen.
    EXPECT_NEAR(second.x - screen->GetTransform().Position().x, -0.24f, 1e-5f);
    int hearts = 0;
    // Matches names that begin with the prefix. The underscore leaves out the template, and the
    // enemy has received no health, so the player's three are the ones counted.
    for (const UiDrawItem& item : UiSystem::Get().DrawList())
        if (item.graphic->GetGameObject().GetName().rfind("HpIcon_", 0) == 0) ++hearts;
    EXPECT_EQ(hearts, 3);
}
