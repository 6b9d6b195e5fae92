/*
 * Checks the test a set of level data must pass before a run of five levels may start. Each case
 * is a JSON text that goes through LevelDataLoader and then to FindUnplayableLevel, whose answer
 * is either empty or a problem with a level, a log line and a message for the player. Small
 * helpers produce playable levels, so that a case spells out just the part that breaks.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "data/LevelDataCheck.h"
#include "data/LevelDataLoader.h"

namespace {

// Level `level` with one combination of `entries`.
std::string Set(int level, const std::string& entries) {
    // The entries are pasted in as they are, so the argument may be empty, one object or several
    // separated by commas.
    return R"({"level": )" + std::to_string(level) + R"(, "bulletCombinations": [{"name": "C", "bulletEntries": [)" + entries + "]}]}";
}
// The first entry names no kind and falls back to Live, so this makes one live and two blank
// shells.
const std::string Playable = R"({"bulletTemplate": "LiveShell", "count": 1}, {"bulletTemplate": "BlankShell", "shellKind": "Blank", "count": 2})";

// Levels 1 to 5 playable, except that `replaced` (when not 0) gets `set` instead.
std::string Levels(int replaced = 0, const std::string& set = "") {
    std::string sets;
    // With replaced at 0 no level matches and all five stay playable. The replacement is free
    // text: it may carry another level number, which leaves a gap, or two sets in one slot.
    for (int level = 1; level <= 5; ++level)
        sets += (sets.empty() ? "" : ", ") + (level == replaced ? set : Set(level, Playable));
    return R"({"levelBulletCombinations": [)" + sets + "]}";
}

class LevelDataCheckTest : public EngineTest {
protected:
    // Without these templates the loader would drop the entries as unknown, and playable levels
    // would look empty.
    LevelDataCheckTest() {
        eng::CreateTemplate("LiveShell");
        eng::CreateTemplate("BlankShell");
    }
};

}  // namespace

TEST_F(LevelDataCheckTest, EveryLevelOfARunMustBeAbleToLoadALiveShell) {
    struct Case {
        const char* what;
        std::string json;
        // 0 stands for a problem with the data as a whole, which has no level to name.
        int level;            // of the problem; -1: none
        std::string problem;  // the reason in the log line
        std::string playerMessage;
    };
    const std::string noSet = "has no shell set";
    const std::string noShells = "has no combination with shells to spawn";
    const std::string noLive = "has no combination with a live shell";
    const std::string blank = R"({"bulletTemplate": "BlankShell", "shellKind": "Blank", "count": 3})";
    // EmpoweredLive counts as a live shell, Healing and Electric do not. Having no shells is told
    // apart from having no live ones, and a count of 0 is the same as no shells. Sets numbered 2
    // to 6 fail on level 1, as the run asks for 1 to 5. Where a level has two sets the first one
    // decides, so a playable second set does not help.
    const Case cases[] = {
        {"the game's levels", Levels(), -1, "", ""},
        {"all counts 0", Levels(2, Set(2, R"({"bulletTemplate": "LiveShell", "count": 0}, {"bulletTemplate": "BlankShell", "count": 0})")), 2,
         noShells, "关卡数据有误：第2关没有可以装填的子弹，游戏无法开始。"},
        {"blanks only", Levels(3, Set(3, blank)), 3, noLive, "关卡数据有误：第3关的子弹里没有实弹，游戏无法开始。"},
        {"healing and electric shells only",
         Levels(4, Set(4, R"({"bulletTemplate": "BlankShell", "shellKind": "Healing"}, {"bulletTemplate": "BlankShell", "shellKind": "Electric"})")),
         4, noLive, "关卡数据有误：第4关的子弹里没有实弹，游戏无法开始。"},
        {"an empty combination list", Levels(1, R"({"level": 1, "bulletCombinations": []})"), 1, noShells,
         "关卡数据有误：第1关没有可以装填的子弹，游戏无法开始。"},
        {"an empty entry list", Levels(5, Set(5, "")), 5, noShells, "关卡数据有误：第5关没有可以装填的子弹，游戏无法开始。"},
        {"no set for a level", Levels(4, Set(7, Playable)), 4, noSet, "关卡数据有误：第4关没有子弹配置，游戏无法开始。"},
        {"levels renumbered from 2",
         R"({"levelBulletCombinations": [)" + Set(2, Playable) + "," + Set(3, Playable) + "," + Set(4, Playable) + "," +
             Set(5, Playable) + "," + Set(6, Playable) + "]}",
         1, noSet, "关卡数据有误：第1关没有子弹配置，游戏无法开始。"},
        {"only the first set of a level counts", Levels(2, Set(2, blank) + ", " + Set(2, Playable)), 2, noLive,
         "关卡数据有误：第2关的子弹里没有实弹，游戏无法开始。"},
        {"one live combination among blank ones is enough",
         Levels(2, R"({"level": 2, "bulletCombinations": [{"bulletEntries": [)" + blank + R"(]}, {"bulletEntries": [{"bulletTemplate": "LiveShell", "shellKind": "EmpoweredLive"}]}]})"),
         -1, "", ""},
        {"a file that did not load", "{", 0, "", "关卡数据没有载入，游戏无法开始。"},
        {"an empty list of sets", R"({"levelBulletCombinations": []})", 0, "", "关卡数据没有载入，游戏无法开始。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto config = LevelDataLoader::ParseBulletSpawnConfig(c.json, "Shells.json");
        const auto problem = LevelDataCheck::FindUnplayableLevel(config.get(), 5);
        ASSERT_EQ(problem.has_value(), c.level >= 0);
        // Playable data gives an empty optional, which must not be dereferenced below.
        if (!problem) continue;
        EXPECT_EQ(problem->level, c.level);
        EXPECT_EQ(problem->playerMessage, c.playerMessage);
        // Level 0 uses a sentence about the whole data, without a level number or a reason.
        if (c.level > 0) {
            EXPECT_EQ(problem->message, "Level data file 'Shells.json': level " + std::to_string(c.level) + " " + c.problem +
                                            "; the run cannot be played, so the game does not start.");
        } else {
            EXPECT_EQ(problem->message,
                      "The level shell data in 'Shells.json' holds no shell sets; no run can be played, so the game does not start.");
        }
    }
    // A null config is told apart from an empty one. It has no name to quote, so this message
    // mentions no data file.
    const auto missing = LevelDataCheck::FindUnplayableLevel(nullptr, 5);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->message, "The level shell data is missing; no run can be played, so the game does not start.");
}
