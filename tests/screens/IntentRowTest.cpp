#include "../flow/TableFlowTest.h"

#include "screens/EnemyTurnIntentUIController.h"
#include "ui/Image.h"
#include "ui/Sprite.h"

namespace {

class IntentRowTest : public TableFlowTest {
protected:
    IntentRowTest() : row(eng::FindFirst<EnemyTurnIntentUIController>()) {}

    // The shown slots as "picture@alpha", hidden ones left out.
    std::string Shown() const {
        std::string out;
        for (const eng::Ref<eng::Image>* slot : {&row->firstIntentIcon, &row->secondIntentIcon, &row->thirdIntentIcon}) {
            const eng::Image& image = **slot;
            if (!image.GetGameObject().ActiveInHierarchy()) continue;
            char alpha[16];
            std::snprintf(alpha, sizeof alpha, "%.2f", image.Color().a);
            out += (out.empty() ? "" : " ") + image.sprite->GetName().substr(6) + "@" + alpha;
        }
        return out;
    }

    EnemyTurnIntentUIController* row;
};

TEST_F(IntentRowTest, TheRowFollowsAWholeEnemyTurn) {
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_EQ(Shown(), "");  // no plan before the first load
    // Two shots at itself, then one at the player: blanks keep the enemy's turn going.
    ReloadWith({K::Blank, K::Blank, K::Blank, K::Live, K::Blank, K::Blank}, 0.0f);
    EXPECT_EQ(Shown(), "ShootSelf@1.00 ShootSelf@1.00 ShootPlayer@1.00");

    // What the row shows after each change of the plan, read after the row has redrawn.
    std::vector<std::string> seen;
    EventSubscription watch = GameEventBus::Subscribe<EnemyTurnIntentSequenceChangedEvent>(
        [&](const EnemyTurnIntentSequenceChangedEvent&) { seen.push_back(Shown()); });
    flow->enemyShootPlayerChance = 1.0f;  // the next plan: one shot at the player
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_EQ(seen, (std::vector<std::string>{"ShootSelf@0.35 ShootSelf@1.00 ShootPlayer@1.00",
                                              "ShootSelf@0.35 ShootSelf@0.35 ShootPlayer@1.00",
                                              "ShootSelf@0.35 ShootSelf@0.35 ShootPlayer@0.35",
                                              "ShootPlayer@1.00"}));
    EXPECT_EQ(run->PlayerCurrentHealth(), run->PlayerMaxHealth() - 1);  // the one live shell
}

TEST_F(IntentRowTest, SlotsShowPicturesDimTheDoneAndHideTheRest) {
    row->ApplySequence({EnemyTurnIntent::ShootPlayer, EnemyTurnIntent::ShootSelf}, 1);
    EXPECT_EQ(Shown(), "ShootPlayer@0.35 ShootSelf@1.00");
    row->ApplySequence({EnemyTurnIntent::ShootSelf, EnemyTurnIntent::ShootPlayer}, 2);
    EXPECT_EQ(Shown(), "ShootSelf@0.35 ShootPlayer@0.35");
    row->ApplySequence({}, 0);
    EXPECT_EQ(Shown(), "");
    // Shown empty slots when the scene asks for them, also for an empty plan.
    row->hideEmptySlots = false;
    row->ApplySequence({}, 0);
    EXPECT_EQ(Shown(), "Empty@1.00 Empty@1.00 Empty@1.00");
    row->ApplySequence({EnemyTurnIntent::ShootPlayer}, 0);
    EXPECT_EQ(Shown(), "ShootPlayer@1.00 Empty@1.00 Empty@1.00");
}

TEST_F(IntentRowTest, ARowSwitchedOnLaterReadsThePlanFromTheRunState) {
    ReloadWith({K::Blank, K::Blank, K::Live}, 0.0f);
    run->ConsumeNextEnemyTurnIntent();
    row->GetGameObject().SetActive(false);
    row->ApplySequence({}, 0);
    row->GetGameObject().SetActive(true);
    EXPECT_EQ(Shown(), "ShootSelf@0.35 ShootSelf@1.00 ShootPlayer@1.00");
}

}  // namespace
