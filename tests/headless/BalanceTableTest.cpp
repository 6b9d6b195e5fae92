/*
 * Feeds three hand-made run summaries into a BalanceTable and checks the statistics it draws from
 * them, first through its getters and then in its JSON and text forms. The runs are small enough
 * to work out each expected number by hand. ThreeRuns builds the same table for each test, so
 * changing a run there shifts expectations in all three.
 */
#include <gtest/gtest.h>

#include <string>

#include "BalanceTable.h"

namespace {

// Fills in a summary whose fields agree with each other. A won run reached as many levels as it
// completed; a lost one died on the next level, so Run("lost", 1, ...) reached level 2.
RunSummary Run(const char* result, int completed, double seconds, int decisions, std::uint64_t seed) {
    RunSummary run;
    run.result = result;
    run.levelsCompleted = completed;
    run.gameSeconds = seconds;
    run.seed = seed;
    run.record.won = std::string(result) == "won";
    run.record.levelReached = run.record.won ? completed : completed + 1;
    // Level n takes 10 * n seconds, so levels 1 and 2 have different means, 10 and 20.
    for (int level = 0; level < completed; ++level) run.record.levelSeconds.push_back(10.0 * (level + 1));
    run.record.decisions = decisions;
    if (!run.record.won) run.record.deathCause = "EnemyShootsPlayer/Live";
    return run;
}

// Three runs on two levels: one won, one lost on level 2, one lost on level 1.
BalanceTable ThreeRuns() {
    BalanceTable table;
    RunSummary won = Run("won", 2, 100.0, 20, 5);
    won.record.itemsBought["Magnifier"] = 2;
    won.record.itemsUsed["Magnifier"] = 1;
    won.record.rewardsTaken["AddGold4"] = 1;
    won.record.goldEarned = 9;
    won.record.goldSpent = 4;
    table.Add(won);
    RunSummary lostSecond = Run("lost", 1, 50.0, 10, 6);
    lostSecond.record.itemsBought["Magnifier"] = 1;
    // Replaces the cause set by Run, so that the deaths on the two levels can be told apart.
    lostSecond.record.deathCause = "PlayerShootsPlayer/EmpoweredLive";
    table.Add(lostSecond);
    table.Add(Run("lost", 0, 30.0, 4, 7));
    return table;
}

}  // namespace

TEST(BalanceTableTest, LevelsCountWhoReachedThemAndWhoDiedThere) {
    const BalanceTable table = ThreeRuns();
    EXPECT_EQ(table.Runs(), 3);
    EXPECT_EQ(table.Wins(), 1);
    ASSERT_EQ(table.LevelCount(), 2);
    EXPECT_DOUBLE_EQ(table.LossRate(1), 1.0 / 3.0);  // 3 reached, 2 completed
    EXPECT_DOUBLE_EQ(table.LossRate(2), 0.5);        // 2 reached, 1 completed
    EXPECT_DOUBLE_EQ(table.MeanLevelSeconds(1), 10.0);
    EXPECT_DOUBLE_EQ(table.MeanLevelSeconds(2), 20.0);
    // (2 + 1 + 0) / 3 runs.
    EXPECT_DOUBLE_EQ(table.MeanLevelsCompleted(), 1.0);
    // A run counts once for an item however many it bought.
    EXPECT_DOUBLE_EQ(table.BoughtShare("Magnifier"), 2.0 / 3.0);
    EXPECT_DOUBLE_EQ(table.BoughtShare("Handcuffs"), 0.0);
}

TEST(BalanceTableTest, AHumansPaceAddsTheThinkingToTheGameTime) {
    const BalanceTable table = ThreeRuns();
    const double think = BalanceTable::ThinkSecondsPerDecision;
    // Game time 100 + 50 + 30 = 180 s and 20 + 10 + 4 = 34 decisions, averaged over 3 runs and
    // turned into minutes. With true, just the won run counts.
    EXPECT_DOUBLE_EQ(table.MeanHumanMinutes(false), (180.0 + think * 34) / 3 / 60.0);
    EXPECT_DOUBLE_EQ(table.MeanHumanMinutes(true), (100.0 + think * 20) / 60.0);
    // A table without runs gives 0 instead of dividing by zero.
    EXPECT_DOUBLE_EQ(BalanceTable().MeanHumanMinutes(true), 0.0);
}

TEST(BalanceTableTest, TheJsonAndTheTextCarryTheSameNumbers) {
    const BalanceTable table = ThreeRuns();
    const std::string json = table.ToJson();
    // rfind with position 0 can match just at the start, so this tests for a prefix.
    EXPECT_EQ(json.rfind("{\"runs\":3,\"wins\":1,\"losses\":2,\"stopped\":0,", 0), 0u) << json;
    EXPECT_EQ(json.find('\n'), std::string::npos);
    // The lowest and highest seed, not a list: the runs have seeds 5, 6 and 7.
    EXPECT_NE(json.find("\"seeds\":[5,7]"), std::string::npos) << json;
    EXPECT_NE(json.find("\"runsByLevelsCompleted\":[1,1,1]"), std::string::npos) << json;
    // The mean covers the one run that finished level 2; the run that died there adds a death but
    // no time.
    EXPECT_NE(json.find("{\"level\":2,\"reached\":2,\"completed\":1,\"lossRate\":0.500,\"meanSeconds\":20.0,"
                        "\"deaths\":{\"PlayerShootsPlayer/EmpoweredLive\":1}}"),
              std::string::npos)
        << json;
    // "bought" counts pieces, 2 + 1 = 3, while "boughtInRuns" counts runs, 2 of 3.
    EXPECT_NE(json.find("\"Magnifier\":{\"bought\":3,\"used\":1,\"boughtInRuns\":0.667}"), std::string::npos) << json;
    EXPECT_NE(json.find("\"rewards\":{\"AddGold4\":1}"), std::string::npos) << json;
    // Averaged over all three runs, including those without gold: 9 / 3 = 3.00 and 4 / 3 = 1.33.
    EXPECT_NE(json.find("\"goldPerRun\":{\"earned\":3.00,\"spent\":1.33,\"stolen\":0.00}"), std::string::npos) << json;

    const std::string text = table.ToText();
    EXPECT_NE(text.find("won 1 (33.3 %), lost 2, stopped 0"), std::string::npos) << text;
    EXPECT_NE(text.find("EnemyShootsPlayer/Live 1"), std::string::npos) << text;
    EXPECT_NE(text.find("Magnifier"), std::string::npos) << text;
}
