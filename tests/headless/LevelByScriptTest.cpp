#include <gtest/gtest.h>

#include <string>

#include "TableGames.h"
#include "bus/GameEventBus.h"
#include "core/Log.h"

namespace {

// The first level of seed 2 played to its end by a script, every action through the hands: two
// items bought in the shop, reload, the magnifier shows the chamber, the powder pouch adds a point,
// two shots at the enemy, a second load and the shot that ends it.
constexpr const char* FirstLevel =
    "idle\nbuy Item_Magnifier\nidle\nbuy Item_PowderPouch\nidle\nreload\nidle\n"
    "use Item_Magnifier\nidle\nuse Item_PowderPouch\nidle\n"
    "shoot-enemy\nidle\nshoot-enemy\nidle\nreload\nidle\nshoot-enemy\nidle\n";

class LevelByScriptTest : public ::testing::Test {
protected:
    LevelByScriptTest() { GameEventBus::Clear(); }
    ~LevelByScriptTest() override {
        GameEventBus::Clear();
        eng::Log::SetMinimumLevel(eng::LogLevel::Info);
    }
};

}  // namespace

TEST_F(LevelByScriptTest, AScriptBuysUsesShootsAndWinsTheFirstLevel) {
    const ScriptRun run = RunScript(FirstLevel, false, 2);
    EXPECT_EQ(run.summary.result, "stopped") << run.summary.note;  // the script ran to its end
    EXPECT_TRUE(run.summary.scriptEnded);
    EXPECT_EQ(run.summary.refusedLine, 0);
    EXPECT_EQ(run.summary.levelsCompleted, 1);
    // Each purchase and use follows the focus of its item; the effects follow the uses.
    const char* const inOrder[] = {
        R"("FocusTarget":"Item_Magnifier")",
        R"("type":"PurchaseFocusedItemButtonClickedEvent")",
        R"("FocusTarget":"Item_PowderPouch")",
        R"("type":"PurchaseFocusedItemButtonClickedEvent")",
        R"("type":"ReloadButtonClickedEvent")",
        R"("FocusTarget":"Item_Magnifier")",
        R"("type":"UseFocusedItemButtonClickedEvent")",
        R"("type":"UsableItemUsedEvent","Item":"Item_Magnifier")",
        R"("type":"RevealCurrentShotGunShellRequestedEvent")",
        R"("type":"UsableItemUsedEvent","Item":"Item_PowderPouch")",
        R"("type":"ShootEnemyButtonClickedEvent")",
        R"("type":"ShotGunHitAppliedEvent","ShellKind":"Live","FireContext":"PlayerShootsEnemy","Target":"Enemy","Damage":2)",
        R"("type":"ReloadButtonClickedEvent")",
        R"("type":"CharacterDiedEvent","Character":"Enemy","IsFirstDeath":true)",
        R"("type":"VictoryRewardGrantedEvent","Reward":{"CompletedLevel":1,"Gold":5})",
        R"("type":"LevelProgressChangedEvent","CurrentLevel":2,"CompletedLevelCount":1)",
    };
    std::size_t at = 0;
    for (const char* fragment : inOrder) {
        at = run.trace.find(fragment, at);
        ASSERT_NE(at, std::string::npos) << "missing or out of order: " << fragment;
    }
    EXPECT_EQ(run.trace.find(R"("type":"CharacterDiedEvent","Character":"Player")"), std::string::npos);
}
