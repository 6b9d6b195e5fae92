/*
 * Adds up the summaries of many game runs and turns the totals into rates, means, one JSON object
 * and a text table. Add is the only way in: it updates the run counts, the per-level totals and
 * the item and reward maps, and the other public methods only read them. The per-level list grows
 * on demand inside Add through Level. Divisions are guarded against a zero count, so a table with
 * no runs still prints zeros, and the sorted maps keep the output order the same whatever order
 * the runs came in.
 */
#include "BalanceTable.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bus/RecordJson.h"

namespace {

// Rounded for reading: the table is compared as text between runs of the same seeds.
std::string Fixed(double value, int digits) {
    // Holds 63 characters and the terminator; snprintf cuts a longer number short instead of
    // writing past the end.
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", digits, value);
    return text;
}

// Both counts become doubles before the division, so 1 of 4 gives 0.25 and not 0. A zero whole
// gives 0.0.
double Share(long long part, long long whole) { return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0; }

std::string Percent(double share) { return Fixed(100.0 * share, 1) + " %"; }

template <class Map, class Value>
std::string JsonObject(const Map& map, Value value) {
    // The string holds only the brace until the first entry is written, so a size above 1 means a
    // comma is due. What `value` returns goes in unquoted and must already be valid JSON.
    std::string json = "{";
    for (const auto& [key, entry] : map) {
        if (json.size() > 1) json += ",";
        json += JsonQuote(key) + ":" + value(entry);
    }
    return json + "}";
}

template <class Map>
std::string CountList(const Map& map) {
    std::string text;
    // Counts of 2 for "a" and 1 for "b" read "a 2, b 1"; an empty map gives "-", so the column is
    // never blank.
    for (const auto& [key, count] : map) text += (text.empty() ? "" : ", ") + key + " " + std::to_string(count);
    return text.empty() ? "-" : text;
}

std::string Pad(std::string text, std::size_t width) {
    // Text as long as the width or longer comes back unchanged, with no space after it.
    if (text.size() < width) text.append(width - text.size(), ' ');
    return text;
}

}  // namespace

// Levels count from 1 and sit at index level - 1, so `level` must be at least 1. Growing the list
// zeroes the new entries and can move the old ones, so a returned reference holds only until the
// next call that grows it.
BalanceTable::LevelTotals& BalanceTable::Level(int level) {
    if (static_cast<int>(levels.size()) < level) levels.resize(static_cast<std::size_t>(level));
    return levels[static_cast<std::size_t>(level - 1)];
}

void BalanceTable::Add(const RunSummary& run) {
    // Must come before the increment below, since a zero count is what marks the first run.
    if (runs == 0) firstSeed = run.seed;
    lastSeed = run.seed;
    ++runs;
    wins += run.result == "won";
    losses += run.result == "lost";
    // Any other result counts as stopped, so wins, losses and stopped always add up to runs.
    stopped += run.result != "won" && run.result != "lost";

    const RunRecord& record = run.record;
    const auto completed = static_cast<std::size_t>(std::max(0, run.levelsCompleted));
    // The index is the number of levels completed, so 2 completed levels need a list of at least 3
    // entries.
    if (runsByLevelsCompleted.size() <= completed) runsByLevelsCompleted.resize(completed + 1);
    ++runsByLevelsCompleted[completed];
    // Reaching a level means having reached those before it: a run that got to level 3 adds one to
    // levels 1, 2 and 3.
    for (int level = 1; level <= record.levelReached; ++level) ++Level(level).reached;
    // Entry i is the time of level i + 1, and its presence is what counts that level as completed.
    for (std::size_t i = 0; i < record.levelSeconds.size(); ++i) {
        LevelTotals& totals = Level(static_cast<int>(i) + 1);
        ++totals.completed;
        totals.completedSeconds += record.levelSeconds[i];
    }
    // A loss with no recorded cause is filed under "?", so it still shows among the deaths.
    if (run.result == "lost") ++Level(record.levelReached).deathsByCause[record.deathCause.empty() ? "?" : record.deathCause];

    gameSeconds += run.gameSeconds;
    decisions += record.decisions;
    // Won runs are also summed apart, which lets MeanHumanMinutes average them alone.
    if (run.result == "won") {
        wonGameSeconds += run.gameSeconds;
        wonDecisions += record.decisions;
    }
    goldEarned += record.goldEarned;
    goldSpent += record.goldSpent;
    goldStolen += record.goldStolen;
    for (const auto& [item, count] : record.itemsBought) {
        items[item].bought += count;
        // Grows by one however many were bought, which makes it the numerator for BoughtShare.
        ++items[item].runsBought;
    }
    // An item used but not bought gets its entry here, with zero bought.
    for (const auto& [item, count] : record.itemsUsed) items[item].used += count;
    for (const auto& [reward, count] : record.rewardsTaken) rewards[reward] += count;
}

double BalanceTable::MeanLevelsCompleted() const {
    long long sum = 0;
    // Weights each count by its index: counts of 1, 0 and 3 sum to 0 + 0 + 6 = 6, which over 4
    // runs is 1.5.
    for (std::size_t i = 0; i < runsByLevelsCompleted.size(); ++i) sum += static_cast<long long>(i) * runsByLevelsCompleted[i];
    return Share(sum, runs);
}

double BalanceTable::LossRate(int level) const {
    if (level < 1 || level > LevelCount()) return 0.0;
    const LevelTotals& totals = levels[static_cast<std::size_t>(level - 1)];
    // Worked out from reached and completed, not from the death counts: 10 reached and 7 completed
    // give 0.3.
    return Share(totals.reached - totals.completed, totals.reached);
}

double BalanceTable::MeanLevelSeconds(int level) const {
    if (level < 1 || level > LevelCount()) return 0.0;
    const LevelTotals& totals = levels[static_cast<std::size_t>(level - 1)];
    return totals.completed > 0 ? totals.completedSeconds / totals.completed : 0.0;
}

double BalanceTable::MeanHumanMinutes(bool wonOnly) const {
    const int count = wonOnly ? wins : runs;
    if (count == 0) return 0.0;
    // Two runs with 600 s and 120 decisions in total make 600 + 5 × 120 = 1200 s, which is 600 s a
    // run, or 10 minutes.
    const double seconds = wonOnly ? wonGameSeconds + ThinkSecondsPerDecision * static_cast<double>(wonDecisions)
                                   : gameSeconds + ThinkSecondsPerDecision * static_cast<double>(decisions);
    return seconds / count / 60.0;
}

double BalanceTable::BoughtShare(const std::string& item) const {
    // Looked up with find because indexing a map would insert the missing item, which a const
    // method cannot do.
    const auto found = items.find(item);
    return found == items.end() ? 0.0 : Share(found->second.runsBought, runs);
}

std::string BalanceTable::ToJson() const {
    std::string json = "{\"runs\":" + std::to_string(runs) + ",\"wins\":" + std::to_string(wins) + ",\"losses\":" +
                       std::to_string(losses) + ",\"stopped\":" + std::to_string(stopped) +
                       ",\"meanLevelsCompleted\":" + Fixed(MeanLevelsCompleted(), 3) + ",\"winRate\":" + Fixed(WinRate(), 3) +
                       ",\"seeds\":[" + std::to_string(firstSeed) + "," + std::to_string(lastSeed) + "]";
    json += ",\"runsByLevelsCompleted\":[";
    for (std::size_t i = 0; i < runsByLevelsCompleted.size(); ++i) json += (i ? "," : "") + std::to_string(runsByLevelsCompleted[i]);
    json += "],\"levels\":[";
    for (int level = 1; level <= LevelCount(); ++level) {
        const LevelTotals& totals = levels[static_cast<std::size_t>(level - 1)];
        json += std::string(level > 1 ? "," : "") + "{\"level\":" + std::to_string(level) + ",\"reached\":" +
                std::to_string(totals.reached) + ",\"completed\":" + std::to_string(totals.completed) +
                ",\"lossRate\":" + Fixed(LossRate(level), 3) + ",\"meanSeconds\":" + Fixed(MeanLevelSeconds(level), 1) +
                ",\"deaths\":" + JsonObject(totals.deathsByCause, [](int n) { return std::to_string(n); }) + "}";
    }
    // Game seconds are a double while Share takes whole counts, so the check for zero runs is
    // written out here.
    json += "],\"meanGameSeconds\":" + Fixed(runs > 0 ? gameSeconds / runs : 0.0, 1) +
            ",\"meanDecisions\":" + Fixed(Share(decisions, runs), 1) +
            ",\"thinkSecondsPerDecision\":" + Fixed(ThinkSecondsPerDecision, 1) +
            ",\"meanHumanMinutes\":" + Fixed(MeanHumanMinutes(false), 2) + ",\"meanHumanMinutesWon\":" + Fixed(MeanHumanMinutes(true), 2);
    json += ",\"goldPerRun\":{\"earned\":" + Fixed(Share(goldEarned, runs), 2) + ",\"spent\":" + Fixed(Share(goldSpent, runs), 2) +
            ",\"stolen\":" + Fixed(Share(goldStolen, runs), 2) + "}";
    json += ",\"items\":" + JsonObject(items, [&](const ItemTotals& t) {
        return "{\"bought\":" + std::to_string(t.bought) + ",\"used\":" + std::to_string(t.used) +
               ",\"boughtInRuns\":" + Fixed(Share(t.runsBought, runs), 3) + "}";
    });
    json += ",\"rewards\":" + JsonObject(rewards, [](int n) { return std::to_string(n); });
    return json + "}";
}

std::string BalanceTable::ToText() const {
    std::string text = "Balance over " + std::to_string(runs) + " runs (seeds " + std::to_string(firstSeed) + " to " +
                       std::to_string(lastSeed) + ")\n";
    text += "  won " + std::to_string(wins) + " (" + Percent(WinRate()) + "), lost " + std::to_string(losses) + ", stopped " +
            std::to_string(stopped) + "\n  levels completed:";
    for (std::size_t i = 0; i < runsByLevelsCompleted.size(); ++i)
        text += "  " + std::to_string(i) + ": " + std::to_string(runsByLevelsCompleted[i]);
    // These widths must match the ones used for the rows below, or the headings drift off their
    // columns.
    text += "\n  " + Pad("level", 7) + Pad("reached", 9) + Pad("lost", 7) + Pad("loss rate", 11) + Pad("time to win", 13) +
            "deaths by cause\n";
    for (int level = 1; level <= LevelCount(); ++level) {
        const LevelTotals& totals = levels[static_cast<std::size_t>(level - 1)];
        text += "  " + Pad(std::to_string(level), 7) + Pad(std::to_string(totals.reached), 9) +
                Pad(std::to_string(totals.reached - totals.completed), 7) + Pad(Percent(LossRate(level)), 11) +
                Pad(Fixed(MeanLevelSeconds(level), 0) + " s", 13) + CountList(totals.deathsByCause) + "\n";
    }
    text += "  a run: " + Fixed(runs > 0 ? gameSeconds / runs : 0.0, 0) + " s of game time and " + Fixed(Share(decisions, runs), 1) +
            " decisions; at " + Fixed(ThinkSecondsPerDecision, 0) + " s a decision " + Fixed(MeanHumanMinutes(false), 1) +
            " min (won runs " + Fixed(MeanHumanMinutes(true), 1) + " min)\n";
    text += "  gold per run: earned " + Fixed(Share(goldEarned, runs), 1) + ", spent " + Fixed(Share(goldSpent, runs), 1) +
            ", stolen " + Fixed(Share(goldStolen, runs), 1) + "\n";
    // The same holds here: 18, 8 and 10 are repeated in the item rows.
    text += "  " + Pad("item", 18) + Pad("bought", 8) + Pad("in runs", 10) + "used\n";
    for (const auto& [item, totals] : items)
        text += "  " + Pad(item, 18) + Pad(std::to_string(totals.bought), 8) + Pad(Percent(Share(totals.runsBought, runs)), 10) +
                std::to_string(totals.used) + "\n";
    text += "  rewards taken: " + CountList(rewards) + "\n";
    return text;
}
