#pragma once
// The totals of many headless runs: what a balance pass reads, as one JSON line and as a table.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "HeadlessGame.h"

class BalanceTable {
public:
    // A human's pace: the game time of a run plus this much thinking before each button pressed.
    static constexpr double ThinkSecondsPerDecision = 5.0;

    void Add(const RunSummary& run);

    int Runs() const { return runs; }
    int Wins() const { return wins; }
    double MeanLevelsCompleted() const;
    double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
    // Of the runs that reached the level, the share that died on it.
    double LossRate(int level) const;
    // Mean game time to win the level, over the runs that won it.
    double MeanLevelSeconds(int level) const;
    // Mean minutes of a run at a human's pace (game time plus thinking), over all runs or the won ones.
    double MeanHumanMinutes(bool wonOnly) const;
    // Of all runs, the share that bought the item at least once.
    double BoughtShare(const std::string& item) const;
    int LevelCount() const { return static_cast<int>(levels.size()); }

    std::string ToJson() const;
    std::string ToText() const;

private:
    struct LevelTotals {
        int reached = 0;
        int completed = 0;
        double completedSeconds = 0.0;
        std::map<std::string, int> deathsByCause;
    };
    struct ItemTotals {
        int bought = 0;
        int used = 0;
        int runsBought = 0;
    };
    LevelTotals& Level(int level);

    int runs = 0, wins = 0, losses = 0, stopped = 0;
    std::uint64_t firstSeed = 0, lastSeed = 0;
    std::vector<int> runsByLevelsCompleted;  // index: levels completed
    std::vector<LevelTotals> levels;         // index: level - 1
    double gameSeconds = 0.0, wonGameSeconds = 0.0;
    long long decisions = 0, wonDecisions = 0;
    long long goldEarned = 0, goldSpent = 0, goldStolen = 0;
    std::map<std::string, ItemTotals> items;
    std::map<std::string, int> rewards;
};
