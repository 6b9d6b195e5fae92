/*
 * Builds notification screens by hand from bare objects, labels and images, and checks which parts
 * NotificationScreenController binds and how it copes with other names, other places and missing
 * parts. The tree is laid out first and the controller added last, because the bindings are read
 * straight after it wakes, without a frame in between. Tests then publish health or call the
 * screen directly, and read the outcome from label texts, active flags and child counts. The
 * victory tests build on a second fixture that keeps the line labels at hand and steps time to
 * either side of the moments when the typing should advance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "RunStateHelpers.h"
#include "screens/NotificationScreenController.h"
#include "ui/Image.h"
#include "ui/Text.h"

using namespace eng;

// Screens authored in other shapes than the game's own: other child names, parts elsewhere in the
// scene, parts missing.
namespace {

// Without a parent the object becomes a root of the scene, which is how panels outside the screen
// are made.
GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
    return CreateGameObject(name, parent ? &parent->GetTransform() : nullptr);
}

// The text is empty by default, so a label that still reads "" later shows that the screen left it
// alone.
Text* MakeText(const std::string& name, GameObject* parent, const std::string& text = "") {
    Text* label = Make(name, parent)->AddComponent<Text>();
    label->SetText(text);
    return label;
}

// A panel with a heart template, a name label and a value label called `valueName`.
GameObject* MakePanel(const std::string& name, GameObject* parent, const std::string& valueName) {
    GameObject* panel = Make(name, parent);
    // The inner call makes the container under the panel, the outer one puts the heart into it.
    // The heart's name matters: the icons copied from it are called Heart_1, Heart_2 and so on.
    Make("Heart", Make("HpIcons", panel))->AddComponent<Image>();
    MakeText("Name", panel);
    MakeText(valueName, panel);
    return panel;
}

// Added while the object is inactive so that the settings are in place when it wakes.
template <class Configure>
NotificationScreenController* MakeScreen(GameObject* root, Configure configure) {
    root->SetActive(false);
    auto* screen = root->AddComponent<NotificationScreenController>();
    configure(*screen);
    root->SetActive(true);
    return screen;
}
// For screens that rely entirely on finding their parts by name.
NotificationScreenController* MakeScreen(GameObject* root) {
    return MakeScreen(root, [](NotificationScreenController&) {});
}

// Searches below the given root at any depth. The result is used unchecked, so the name must exist
// there and carry a Text.
const std::string& TextOf(GameObject* root, const std::string& name) { return root->FindChild(name)->GetComponent<Text>()->GetText(); }

class NotificationScreenAuthoringTest : public EngineTest {};

}  // namespace

// The enemy panel is deliberately spelt EnemeyHpInfo, while the game's own screen calls it
// EnemyHpInfo; the controller has to bind either. Each turn pairs that spelling with another name
// for the value label.
TEST_F(NotificationScreenAuthoringTest, AcceptsTheOtherPanelAndValueNames) {
    for (const char* valueName : {"HealthText", "HpText", "HP"}) {
        SCOPED_TRACE(valueName);
        GameObject* root = Make("Screen");
        MakeText("Message", Make("Info", root));
        MakePanel("PlayerHpInfo", root, valueName);
        GameObject* enemy = MakePanel("EnemeyHpInfo", root, valueName);
        NotificationScreenController* screen = MakeScreen(root);
        EXPECT_EQ(screen->enemyHpInfoRoot.Get(), enemy);

        PublishHealth(GameCharacter::Player, 3, 3, 0, "Player");
        PublishHealth(GameCharacter::Enemy, 2, 2, 0, "守门人");
        EXPECT_EQ(TextOf(root->FindChild("PlayerHpInfo"), valueName), "3/3");
        EXPECT_EQ(TextOf(enemy, valueName), "2/2");
        EXPECT_EQ(TextOf(enemy, "Name"), "守门人");
        // The template stays in the container, so two health makes three children.
        EXPECT_EQ(enemy->FindChild("HpIcons")->GetTransform().ChildCount(), 3);
        EXPECT_NE(enemy->FindChild("Heart_2"), nullptr);

        // A message hides the panels and regular mode brings them back, which also proves that the
        // oddly spelt panel was bound as the screen's own.
        screen->Show("你的回合");
        EXPECT_FALSE(enemy->ActiveSelf());
        screen->ShowRegular();
        EXPECT_TRUE(enemy->ActiveSelf());
        // The next turn builds objects of the same names, so this screen has to be gone before
        // more health is published. The frame lets the destruction take effect.
        Destroy(root);
        Step();
    }
}

// The panel ends up with all three value names: HP with a text, HealthText without one, HpText
// with one. HP comes first among the children, so the choice of HpText shows that the order of
// names decides, not the order in the tree, and that a name without a Text is passed over.
TEST_F(NotificationScreenAuthoringTest, TheFirstValueNameCarryingATextWins) {
    GameObject* root = Make("Screen");
    GameObject* panel = MakePanel("PlayerHpInfo", root, "HP");
    Make("HealthText", panel);  // no text on it
    MakeText("HpText", panel);
    MakeScreen(root);
    PublishHealth(GameCharacter::Player, 1, 2, 0);
    EXPECT_EQ(TextOf(panel, "HpText"), "1/2");
    EXPECT_EQ(TextOf(panel, "HP"), "");
}

// The player's panel hangs under an unrelated object and the enemy's is a root of its own, so
// neither can be found by searching below the screen.
TEST_F(NotificationScreenAuthoringTest, PanelsElsewhereInTheSceneAreFoundWhileActive) {
    GameObject* root = Make("Screen");
    MakeText("Message", Make("Info", root));
    GameObject* player = MakePanel("PlayerHpInfo", Make("Wall"), "HealthText");
    GameObject* enemy = MakePanel("EnemeyHpInfo", nullptr, "HealthText");
    enemy->SetActive(false);
    NotificationScreenController* screen = MakeScreen(root);
    EXPECT_FALSE(screen->playerHpInfoRoot);  // the screen's own roots are looked up under it only

    PublishHealth(GameCharacter::Player, 2, 2, 0);
    PublishHealth(GameCharacter::Enemy, 2, 2, 0);
    EXPECT_EQ(TextOf(player, "HealthText"), "2/2");
    EXPECT_EQ(player->FindChild("HpIcons")->GetTransform().ChildCount(), 3);
    // The inactive panel was not found, so its label keeps the empty text it was made with.
    EXPECT_EQ(TextOf(enemy, "HealthText"), "");

    // A failed search is not final: the next health event looks again and finds the panel now that
    // it is active.
    enemy->SetActive(true);
    PublishHealth(GameCharacter::Enemy, 2, 2, 0);
    EXPECT_EQ(TextOf(enemy, "HealthText"), "2/2");
}

// Neither "Board" nor "Hearts" is a name the other tests rely on. With just the container and the
// template assigned, the screen must reach the Name and HP labels through the panel that holds the
// container.
TEST_F(NotificationScreenAuthoringTest, AnAuthoredIconContainerNamesItsPanel) {
    GameObject* root = Make("Screen");
    GameObject* panel = Make("Board", root);
    MakeText("Name", panel);
    MakeText("HP", panel);
    GameObject* container = Make("Hearts", panel);
    GameObject* skull = CreateTemplate("Skull");
    // The half-transparent alpha differs from the 1 expected on the copies, so the check below can
    // tell a reset alpha from a copied one.
    skull->AddComponent<Image>()->SetColor(Vec4(0.2f, 0.3f, 0.4f, 0.5f));
    MakeScreen(root, [&](NotificationScreenController& s) {
        s.enemyHealthUi.hpIconsRoot = &container->GetTransform();
        s.enemyHealthUi.iconTemplate = skull;
    });
    PublishHealth(GameCharacter::Enemy, 2, 3, 0, "双面人");
    EXPECT_EQ(TextOf(panel, "Name"), "双面人");
    EXPECT_EQ(TextOf(panel, "HP"), "2/3");
    // Two health gives two children here, not three, because the template lives outside the
    // container.
    ASSERT_EQ(container->GetTransform().ChildCount(), 2);
    GameObject& first = container->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(first.GetName(), "Skull_1");
    EXPECT_TRUE(first.ActiveSelf());
    EXPECT_EQ(first.GetComponent<Image>()->Color(), Vec4(0.2f, 0.3f, 0.4f, 1.0f));  // alpha set to 1, colour kept
}

// Having nothing to copy must stop the hearts alone: the name and the value are still written and
// the container stays empty.
TEST_F(NotificationScreenAuthoringTest, APanelWithoutHeartsStillShowsItsTexts) {
    GameObject* root = Make("Screen");
    GameObject* panel = Make("PlayerHpInfo", root);
    Make("HpIcons", panel);  // empty: no template
    MakeText("Name", panel);
    MakeText("HealthText", panel);
    MakeScreen(root);
    PublishHealth(GameCharacter::Player, 2, 3, 0, "Player");
    EXPECT_EQ(TextOf(panel, "Name"), "Player");
    EXPECT_EQ(TextOf(panel, "HealthText"), "2/3");
    EXPECT_EQ(panel->FindChild("HpIcons")->GetTransform().ChildCount(), 0);
}

// The label is called neither "Message" nor placed under "Info", so it is taken as the one text on
// the screen. Its own object then serves as the area to switch, which is why the label itself is
// hidden in regular mode and shown by Show.
TEST_F(NotificationScreenAuthoringTest, WithoutAnInfoAreaTheMessageLabelIsTheScreen) {
    GameObject* root = Make("Screen");
    Text* label = MakeText("Label", root);
    NotificationScreenController* screen = MakeScreen(root);
    EXPECT_EQ(screen->messageText.Get(), label);
    EXPECT_EQ(screen->screenRoot.Get(), &label->GetGameObject());
    EXPECT_FALSE(label->GetGameObject().ActiveSelf());
    screen->Show("弹药耗尽");
    EXPECT_TRUE(label->GetGameObject().ActiveSelf());
    EXPECT_EQ(label->GetText(), "弹药耗尽");
}

// Calls the screen's public operations with no label, panel or gold text to act on. The second of
// stepping gives a reveal over the two null entries time to run, and the log must stay empty
// throughout.
TEST_F(NotificationScreenAuthoringTest, ABareScreenDoesNothingAndSaysNothing) {
    GameObject* root = Make("Screen");
    NotificationScreenController* screen = MakeScreen(root, [](NotificationScreenController& s) {
        s.victoryMessageTexts.resize(2);  // entries never assigned
    });
    screen->Show("敌人的回合");
    screen->ShowVictory(VictoryRewardInfo(1, 3));
    PublishHealth(GameCharacter::Player, 1, 3, -2, "Player");
    PublishHealth(GameCharacter::Enemy, 0, 3, -3, "敌人");
    // A character value for which the screen has no panel; the event has to be ignored quietly.
    PublishHealth(static_cast<GameCharacter>(7), 1, 1, 0);
    StepSeconds(1.0f);
    screen->Clear();
    screen->ShowRegular();
    // With no message area to hide, regular mode must not switch off the screen's own object
    // instead.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(log.Entries().size(), 0u);
}

// Adds a screen whose victory lines, gold label and intervals the test chooses. MakeVictoryScreen
// appends to labels, so call it once per test; a second call would also list the first screen's
// lines.
class VictoryRevealTest : public NotificationScreenAuthoringTest {
protected:
    // Victory lines under "Info" with the given authored texts (a null entry where `skip` says so).
    NotificationScreenController* MakeVictoryScreen(const std::vector<std::string>& lines, float characterInterval,
                                                    float messageInterval, int skip = -1) {
        GameObject* root = Make("Screen");
        GameObject* info = Make("Info", root);
        MakeText("Message", info);
        gold = MakeText("Gold", info);
        // The lines share one name, so tests reach them by index through labels and not by
        // FindChild.
        for (std::size_t i = 0; i < lines.size(); ++i) labels.push_back(MakeText("Line", info, lines[i]));
        return MakeScreen(root, [&](NotificationScreenController& s) {
            // Skipping nulls the list entry but still makes the label, so indices into labels stay
            // the same and a test can check that the skipped label was left alone.
            for (std::size_t i = 0; i < labels.size(); ++i)
                s.victoryMessageTexts.emplace_back(static_cast<int>(i) == skip ? nullptr : labels[i]);
            s.victoryGoldText = gold;
            s.victoryCharacterRevealInterval = characterInterval;
            s.victoryMessageRevealInterval = messageInterval;
        });
    }
    bool Shown(int i) const { return labels[static_cast<std::size_t>(i)]->GetGameObject().ActiveSelf(); }
    const std::string& Typed(int i) const { return labels[static_cast<std::size_t>(i)]->GetText(); }

    Text* gold = nullptr;
    std::vector<Text*> labels;
};

TEST_F(VictoryRevealTest, AnEmptyLineIsShownEmptyAndStillWaitsTheMessageInterval) {
    NotificationScreenController* screen = MakeVictoryScreen({"", "好"}, 0.1f, 0.5f);
    screen->ShowVictory(VictoryRewardInfo(3, 12));
    EXPECT_EQ(gold->GetText(), "12");
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Typed(0), "");
    // With nothing to type, the second line is due at 0.5 s: still hidden at 0.45 s, shown at 0.55
    // s.
    StepSeconds(0.45f);
    EXPECT_FALSE(Shown(1));
    StepSeconds(0.1f);
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Typed(1), "好");
    // One character, its wait, then the message interval after the last line too.
    StepSeconds(0.5f);  // 1.05 s
    // The second line starts at 0.5 s, waits 0.1 s for its character and 0.5 s after it, so the
    // reveal ends at 1.1 s, between the two checks.
    EXPECT_TRUE(screen->IsRevealingVictory());
    StepSeconds(0.1f);  // 1.15 s
    EXPECT_FALSE(screen->IsRevealingVictory());
}

// The null entry stands first, so the second label must already be typing when ShowVictory
// returns, with no frame stepped.
TEST_F(VictoryRevealTest, AMissingEntryIsSkippedWithoutDelay) {
    NotificationScreenController* screen = MakeVictoryScreen({"甲", "乙"}, 0.1f, 0.5f, 0);
    screen->ShowVictory(VictoryRewardInfo(1, 1));
    EXPECT_EQ(Typed(0), "甲");  // not on the list, never touched
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Typed(1), "乙");
}

TEST_F(VictoryRevealTest, TypingCountsUtf16Units) {
    // The text is four units long: A, two for the emoji, and B. The first is typed within the
    // call, so B is due at 0.3 s and the last step changes nothing.
    MakeVictoryScreen({"A😀B"}, 0.1f, 0.0f)->ShowVictory(VictoryRewardInfo(1, 1));
    std::vector<std::string> seen{Typed(0)};
    for (int step = 0; step < 4; ++step) {
        StepSeconds(0.1f);
        seen.push_back(Typed(0));
    }
    // The emoji takes two steps; half of it is never shown.
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "A", "A😀", "A😀B", "A😀B"}));
}

// A zero and a negative interval both mean no wait, so the whole reveal finishes inside
// ShowVictory.
TEST_F(VictoryRevealTest, WithoutIntervalsEverythingIsTypedAtOnce) {
    NotificationScreenController* screen = MakeVictoryScreen({"一", "二三"}, 0.0f, -1.0f);
    screen->ShowVictory(VictoryRewardInfo(1, 0));
    EXPECT_FALSE(screen->IsRevealingVictory());
    EXPECT_EQ(gold->GetText(), "0");
    EXPECT_EQ(Typed(0), "一");
    EXPECT_EQ(Typed(1), "二三");
    EXPECT_TRUE(Shown(1));
}

// Typing out all four characters would hold the second line back until 0.4 s. Seeing it at 0.15 s
// shows that the destroyed label ended its line early, and the empty log that this was not treated
// as an error.
TEST_F(VictoryRevealTest, ALabelDestroyedWhileTypedEndsItsLine) {
    NotificationScreenController* screen = MakeVictoryScreen({"一二三四", "五"}, 0.1f, 0.0f);
    screen->ShowVictory(VictoryRewardInfo(1, 0));
    Destroy(&labels[0]->GetGameObject());
    StepSeconds(0.15f);
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Typed(1), "五");
    EXPECT_EQ(log.Entries().size(), 0u);
    StepSeconds(0.1f);
    EXPECT_FALSE(screen->IsRevealingVictory());
}
