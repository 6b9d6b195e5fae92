/*
 * Feeds JSON for shell sets and rewards to LevelDataLoader and compares two results: the warnings
 * in the log and the configuration that was kept. Helpers wrap a single entry in a full document,
 * spell out the expected warning and flatten a configuration into one line, so a case reads as
 * text in and text out. Many cases place a broken item beside a valid one, to show that the damage
 * stays local. The remaining tests read real files through a temporary data directory and check
 * how the data folder is found from the executable's path.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "data/DataFiles.h"
#include "EngineTest.h"
#include "run/GameGlobalManager.h"
#include "data/LevelDataLoader.h"
#include "RunStateHelpers.h"

namespace {

using Lines = std::vector<std::string>;

// A valid level that follows the broken part in many documents. Its summary below has to be
// changed together with it.
const std::string Two =
    R"({"level": 2, "bulletCombinations": [{"name": "Two", "bulletEntries": [{"bulletTemplate": "BlankShell", "shellKind": "Blank", "count": 1}]}]})";
const std::string TwoSummary = "2{Two[BlankShell Blank x1]}";
// WithEntry puts the entry under test first in the first combination of the first set, hence the
// three zeros.
const std::string EntryPath = "levelBulletCombinations[0].bulletCombinations[0].bulletEntries[0]";

// Several sets go in as one text, with the commas between them supplied by the caller.
std::string Doc(const std::string& sets) { return R"({"levelBulletCombinations": [)" + sets + "]}"; }
// The entry under test first, then a valid one, in a set for level 1 beside a valid level 2.
std::string WithEntry(const std::string& entry) {
    // The entry must be one complete JSON value, as a comma and the next entry follow directly.
    // The LiveShell entry behind it and level 2 show that parsing carried on.
    return Doc(R"({"level": 1, "bulletCombinations": [{"name": "One", "bulletEntries": [)" + entry +
               R"(, {"bulletTemplate": "LiveShell", "count": 1}]}]}, )" + Two);
}
// What is left when the entry under test is dropped: its neighbour and the second level.
const std::string EntrySkippedSummary = "1{One[LiveShell Live x1]} " + TwoSummary;

std::string Warning(const std::string& path, const std::string& problem, const std::string& consequence) {
    // Location, problem and consequence always appear in this order and punctuation, so the cases
    // pin the complete log line and not just a fragment of it.
    return "Level data file 'Shells.json', " + path + ": " + problem + "; " + consequence + ".";
}

// "level{combination[template kind xcount, ...] ...} ..." in data order.
std::string Summary(const LevelBulletSpawnConfig& config) {
    std::string out;
    for (const auto& set : config.LevelBulletCombinations()) {
        out += (out.empty() ? "" : " ") + std::to_string(set.Level()) + "{";
        for (std::size_t c = 0; c < set.BulletCombinations().size(); ++c) {
            const auto& combination = set.BulletCombinations()[c];
            // The name is written even when empty, so an unnamed combination shows as bare
            // brackets, as in "[LiveShell EmpoweredLive x1]".
            out += (c ? " " : "") + combination.name + "[";
            for (std::size_t e = 0; e < combination.bulletEntries.size(); ++e) {
                const auto& entry = combination.bulletEntries[e];
                out += (e ? ", " : "") + eng::NameOf(entry.bulletTemplate) + " " + ToString(entry.shellKind) + " x" +
                       std::to_string(entry.count);
            }
            out += "]";
        }
        out += "}";
    }
    return out;
}

std::string Summary(const LevelRewardConfig& config) {
    std::string out;
    for (const auto& entry : config.LevelRewards())
        out += (out.empty() ? "" : " ") + std::to_string(entry.Level()) + ":" + std::to_string(entry.GoldReward());
    return out;
}

class LevelDataLoaderTest : public EngineTest {
protected:
    // Names are resolved while parsing, so the templates must exist before the first document is
    // read. With just these two registered, a name such as LiveShel counts as unknown.
    LevelDataLoaderTest() {
        eng::CreateTemplate("LiveShell");
        eng::CreateTemplate("BlankShell");
    }

    // One parse of a shell file: its warnings, then what was kept.
    struct ShellCase {
        const char* what;
        std::string json;
        // In the order they are logged. The lists are compared whole, so a repeated, extra or
        // misplaced warning fails the case as well.
        Lines warnings;
        std::string summary;
    };
    void Expect(const ShellCase& c) {
        SCOPED_TRACE(c.what);
        // Several cases share one test and one log; without clearing it, the warnings of earlier
        // cases would be counted again.
        log.Clear();
        auto config = LevelDataLoader::ParseBulletSpawnConfig(c.json, "Shells.json");
        EXPECT_EQ(log.Messages(eng::LogLevel::Warning), c.warnings);
        // Dereferenced for broken documents too: when nothing can be loaded the parser still
        // returns a configuration, an empty one whose summary is "".
        EXPECT_EQ(Summary(*config), c.summary);
    }
};

// Points the data directory at a fresh folder for one test.
class DataDirectory {
public:
    // The old directory is read in the initializer list, before the body overwrites the setting,
    // so that the destructor has something to go back to.
    DataDirectory() : previous_(DataFiles::Directory()) {
        // The object's address and the name of the running test keep folders of different tests
        // apart. The object must therefore be created inside a running test, as
        // current_test_info() is null outside one.
        path_ = std::filesystem::temp_directory_path() /
                ("shellgame-data-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(path_);
        DataFiles::SetDirectory(path_.string());
    }
    ~DataDirectory() {
        // The setting is restored before the folder goes, so it never points at a folder already
        // removed here.
        DataFiles::SetDirectory(previous_);
        // This overload reports failure through the error code. The throwing one could end the
        // program, since an exception may not leave a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // loader opens the file.
    void Write(const std::string& name, const std::string& text) const { std::ofstream(path_ / name) << text; }
    std::string Path() const { return path_.string(); }

private:
    std::string previous_;
    std::filesystem::path path_;
};

}  // namespace

TEST_F(LevelDataLoaderTest, ReadsTheShellSetsOfEveryLevel) {
    const std::string json = Doc(R"({"level": 1, "bulletCombinations": [
        {"name": "Even", "bulletEntries": [{"bulletTemplate": "LiveShell", "shellKind": "Live", "count": 2},
                                           {"bulletTemplate": "BlankShell", "shellKind": "Blank", "count": 0}]},
        {"bulletEntries": [{"bulletTemplate": "LiveShell", "shellKind": "EmpoweredLive"}]},
        {"name": "Nothing"}]},
        {"level": 3})");
    auto config = LevelDataLoader::ParseBulletSpawnConfig(json, "Shells.json");
    // Leaving out a name, a kind, a count or a list is legal and must not be reported. An entry
    // with count 0 is legal as well and stays in the result.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    // Absent fields take their defaults: kind Live, count 1, empty name and lists.
    EXPECT_EQ(Summary(*config), "1{Even[LiveShell Live x2, BlankShell Blank x0] [LiveShell EmpoweredLive x1] Nothing[]} 3{}");
    // The entry must refer to the registered template itself, not to a different object of the
    // same name.
    EXPECT_EQ(config->LevelBulletCombinations()[0].BulletCombinations()[0].bulletEntries[0].bulletTemplate.Get(),
              eng::FindTemplate("LiveShell"));
    // The configuration takes on the name given to the parser, which later lets a message say
    // which data it is about.
    EXPECT_EQ(config->GetName(), "Shells.json");
}

TEST_F(LevelDataLoaderTest, EachBrokenShellEntryIsReportedOnceAndTheRestIsUsed) {
    const std::string set0 = "levelBulletCombinations[0]";
    const std::string combination0 = set0 + ".bulletCombinations[0]";
    const std::string nothing = "nothing is loaded from it";
    const std::string setSkipped = "the set is skipped";
    const std::string entrySkipped = "the entry is skipped";
    // The place of a mistake decides how much is lost. A bad level or combination list costs the
    // set, a bad name or entry list costs the combination, and a bad entry costs itself alone, so
    // level 1 can remain as an empty "1{}". An unknown field costs nothing but a warning. In the
    // last case the value is cut after 40 characters: "[1,2,3,4,5,6,7,8,9," makes 19 and "10," to
    // "16," another 21.
    const ShellCase cases[] = {
        {"malformed JSON", R"({"levelBulletCombinations": [)",
         {"Level data file 'Shells.json' is not valid JSON (parse error at line 1, column 30: syntax error while parsing value - "
          "unexpected end of input; expected '[', '{', or a literal); nothing is loaded from it."},
         ""},
        {"empty file", "",
         {"Level data file 'Shells.json' is not valid JSON (parse error at line 1, column 1: syntax error while parsing value - "
          "unexpected end of input; expected '[', '{', or a literal); nothing is loaded from it."},
         ""},
        {"top level not an object", "[1, 2]", {Warning("top level", "must be an object, found [1,2]", nothing)}, ""},
        {"list missing", R"({"levels": []})",
         {Warning("top level", "unknown field 'levels'", "it is ignored"),
          Warning("top level", "'levelBulletCombinations' is missing", nothing)},
         ""},
        {"list of the wrong type", R"({"levelBulletCombinations": {"level": 1}})",
         {Warning("top level", "'levelBulletCombinations' must be a list, found {\"level\":1}", nothing)}, ""},
        {"set not an object", Doc("3, " + Two), {Warning(set0, "must be an object, found 3", setSkipped)}, TwoSummary},
        {"level missing", Doc(R"({"bulletCombinations": []}, )" + Two), {Warning(set0, "'level' is missing", setSkipped)},
         TwoSummary},
        {"level of the wrong type", Doc(R"({"level": "1"}, )" + Two),
         {Warning(set0, "'level' must be a whole number, found \"1\"", setSkipped)}, TwoSummary},
        {"level below one", Doc(R"({"level": 0}, )" + Two), {Warning(set0, "'level' must be 1 or more, found 0", setSkipped)},
         TwoSummary},
        {"combinations not a list", Doc(R"({"level": 1, "bulletCombinations": "Even"}, )" + Two),
         {Warning(set0, "'bulletCombinations' must be a list, found \"Even\"", setSkipped)}, TwoSummary},
        {"combination name of the wrong type",
         Doc(R"({"level": 1, "bulletCombinations": [{"name": 7}, {"name": "Kept"}]}, )" + Two),
         {Warning(combination0, "'name' must be a text, found 7", "the combination is skipped")}, "1{Kept[]} " + TwoSummary},
        {"entries not a list", Doc(R"({"level": 1, "bulletCombinations": [{"name": "Bad", "bulletEntries": 2}]}, )" + Two),
         {Warning(combination0, "'bulletEntries' must be a list, found 2", "the combination is skipped")}, "1{} " + TwoSummary},
        {"entry not an object", WithEntry(R"("LiveShell")"),
         {Warning(EntryPath, "must be an object, found \"LiveShell\"", entrySkipped)}, EntrySkippedSummary},
        {"unknown template", WithEntry(R"({"bulletTemplate": "LiveShel", "count": 2})"),
         {Warning(EntryPath, "unknown shell template \"LiveShel\"", entrySkipped)}, EntrySkippedSummary},
        {"template missing", WithEntry(R"({"shellKind": "Live", "count": 2})"),
         {Warning(EntryPath, "'bulletTemplate' is missing", entrySkipped)}, EntrySkippedSummary},
        {"template of the wrong type", WithEntry(R"({"bulletTemplate": 5})"),
         {Warning(EntryPath, "'bulletTemplate' must be a text, found 5", entrySkipped)}, EntrySkippedSummary},
        {"negative count", WithEntry(R"({"bulletTemplate": "LiveShell", "count": -2})"),
         {Warning(EntryPath, "'count' must not be negative, found -2", entrySkipped)}, EntrySkippedSummary},
        {"count not a whole number", WithEntry(R"({"bulletTemplate": "LiveShell", "count": 2.5})"),
         {Warning(EntryPath, "'count' must be a whole number, found 2.5", entrySkipped)}, EntrySkippedSummary},
        {"count of the wrong type", WithEntry(R"({"bulletTemplate": "LiveShell", "count": "two"})"),
         {Warning(EntryPath, "'count' must be a whole number, found \"two\"", entrySkipped)}, EntrySkippedSummary},
        {"count out of range", WithEntry(R"({"bulletTemplate": "LiveShell", "count": 3000000000})"),
         {Warning(EntryPath, "'count' must be at most 16, found 3000000000", entrySkipped)}, EntrySkippedSummary},
        {"unknown shell kind", WithEntry(R"({"bulletTemplate": "LiveShell", "shellKind": "Lve"})"),
         {Warning(EntryPath, "unknown shell kind \"Lve\" (expected Live, Blank, EmpoweredLive, Healing or Electric)",
                  entrySkipped)},
         EntrySkippedSummary},
        {"shell kind of the wrong type", WithEntry(R"({"bulletTemplate": "LiveShell", "shellKind": 1})"),
         {Warning(EntryPath, "'shellKind' must be a text, found 1", entrySkipped)}, EntrySkippedSummary},
        {"unknown field", WithEntry(R"({"bulletTemplate": "BlankShell", "shellKind": "Blank", "cnt": 4})"),
         {Warning(EntryPath, "unknown field 'cnt'", "it is ignored")}, "1{One[BlankShell Blank x1, LiveShell Live x1]} " + TwoSummary},
        {"long values are cut short", WithEntry(R"({"bulletTemplate": "LiveShell", "count": [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20]})"),
         {Warning(EntryPath, "'count' must be a whole number, found [1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,...", entrySkipped)},
         EntrySkippedSummary},
    };
    for (const ShellCase& c : cases) Expect(c);
}

TEST_F(LevelDataLoaderTest, ShellCountsStayWithinWhatABoxAndAGunHold) {
    struct Case {
        const char* what;
        std::string entries;  // of level 1's only combination
        Lines warnings;
        std::string summary;
    };
    const std::string skipped = "the entry is skipped";
    // The index is the position in the data, so skipped entries keep their number and a warning
    // leads to the right place.
    const auto entry = [](int index) {
        return "levelBulletCombinations[0].bulletCombinations[0].bulletEntries[" + std::to_string(index) + "]";
    };
    // The limit of 16 applies to a single entry and to the running total of a combination. In the
    // fourth case 10 are taken, 16 more would make 26 and are refused, and the following 6 bring
    // the total to exactly 16 and fit. BlankShell without a kind is listed as Live, because the
    // kind comes from the field and not from the template's name.
    const Case cases[] = {
        {"the largest int", R"({"bulletTemplate": "LiveShell", "count": 2147483647})",
         {Warning(entry(0), "'count' must be at most 16, found 2147483647", skipped)}, "1{One[]}"},
        {"one more than a box", R"({"bulletTemplate": "LiveShell", "count": 17})",
         {Warning(entry(0), "'count' must be at most 16, found 17", skipped)}, "1{One[]}"},
        {"a full box", R"({"bulletTemplate": "LiveShell", "count": 10}, {"bulletTemplate": "BlankShell", "count": 6})", {},
         "1{One[LiveShell Live x10, BlankShell Live x6]}"},
        {"entries that add up to too many",
         R"({"bulletTemplate": "LiveShell", "count": 10}, {"bulletTemplate": "BlankShell", "count": 16}, {"bulletTemplate": "BlankShell", "count": 6})",
         {Warning(entry(1), "'count' 16 brings the combination to 26 shells, more than the 16 a box holds", skipped)},
         "1{One[LiveShell Live x10, BlankShell Live x6]}"},
        {"a skipped entry adds nothing",
         R"({"bulletTemplate": "Nope", "count": 16}, {"bulletTemplate": "LiveShell", "count": 16})",
         {Warning(entry(0), "unknown shell template \"Nope\"", skipped)}, "1{One[LiveShell Live x16]}"},
    };
    for (const Case& c : cases)
        Expect({c.what, Doc(R"({"level": 1, "bulletCombinations": [{"name": "One", "bulletEntries": [)" + c.entries + "]}]}"),
                c.warnings, c.summary});
}

TEST_F(LevelDataLoaderTest, DeepNestingIsRefusedWithAWarningInsteadOfACrash) {
    // Writes all openings, then all closings. For objects the innermost value is absent, so that
    // text is not valid JSON, but the depth limit is reached long before the parser could notice.
    const auto nested = [](std::size_t depth, const char* open, const char* close) {
        std::string text;
        text.reserve(depth * 2);
        for (std::size_t i = 0; i < depth; ++i) text += open;
        for (std::size_t i = 0; i < depth; ++i) text += close;
        return text;
    };
    // WithEntry already opens seven levels around a count, from the outer object to the entry, so
    // 25 brackets make exactly 32 and are read. The reported column is where the 33rd level opens:
    // column 33 for bare brackets, and 161 for objects, as 32 openings of five characters fill
    // 160. In the last case the brackets are inside a text, and the escaped quote behind them must
    // not be taken for its end.
    const ShellCase cases[] = {
        {"an array 100,000 deep as a count", WithEntry(R"({"bulletTemplate": "LiveShell", "count": )" + nested(100000, "[", "]") + "}"),
         {"Level data file 'Shells.json' nests lists and objects more than 32 deep (line 1, column 166); nothing is loaded from it."}, ""},
        {"objects 100,000 deep", nested(100000, R"({"a":)", "}"),
         {"Level data file 'Shells.json' nests lists and objects more than 32 deep (line 1, column 161); nothing is loaded from it."}, ""},
        {"unclosed brackets 100,000 deep", std::string(100000, '['),
         {"Level data file 'Shells.json' nests lists and objects more than 32 deep (line 1, column 33); nothing is loaded from it."}, ""},
        {"32 deep is still read", WithEntry(R"({"bulletTemplate": "LiveShell", "count": )" + nested(25, "[", "]") + "}"),
         {Warning(EntryPath, "'count' must be a whole number, found [[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]...", "the entry is skipped")},
         EntrySkippedSummary},
        {"brackets inside a text do not count", WithEntry(R"({"bulletTemplate": "LiveShell", "shellKind": ")" + std::string(100000, '[') + R"(\""})"),
         {Warning(EntryPath, "unknown shell kind \"" + std::string(40, '[') + "...\" (expected Live, Blank, EmpoweredLive, Healing or Electric)",
                  "the entry is skipped")},
         EntrySkippedSummary},
    };
    for (const ShellCase& c : cases) Expect(c);
}

TEST_F(LevelDataLoaderTest, WarningsStayShortAndFewWhateverTheFileHolds) {
    struct Case {
        const char* what;
        std::string json;
        Lines warnings;
    };
    const std::string skipped = "the entry is skipped";
    std::string manyBad = R"({"level": 1, "bulletCombinations": [{"name": "One", "bulletEntries": [1)";
    manyBad.reserve(4'000'100);
    // The text above already holds the first entry, so starting at 1 gives two million in total.
    // Each adds two characters, which the reserve above covers with a little room.
    for (int i = 1; i < 2'000'000; ++i) manyBad += ",1";
    manyBad += "]}]}";
    Lines manyWarnings;
    // Twenty warnings are written out before the rest is summed up in a single line.
    for (int i = 0; i < 20; ++i)
        manyWarnings.push_back(Warning("levelBulletCombinations[0].bulletCombinations[0].bulletEntries[" + std::to_string(i) + "]",
                                       "must be an object, found 1", skipped));
    // 2,000,000 entries less the 20 shown leave 1,999,980.
    manyWarnings.push_back("Level data file 'Shells.json': 1999980 more problems like these are not shown.");
    const std::string huge(10'000'000, 'x');
    const std::string cut = std::string(40, 'x') + "...";
    const Case cases[] = {
        {"a 10 MB template name", WithEntry(R"({"bulletTemplate": ")" + huge + R"("})"),
         {Warning(EntryPath, "unknown shell template \"" + cut + "\"", skipped)}},
        {"a 10 MB field name", WithEntry(R"({"bulletTemplate": "LiveShell", ")" + huge + R"(": 1})"),
         {Warning(EntryPath, "unknown field '" + cut + "'", "it is ignored")}},
        {"a 10 MB value of the wrong type", WithEntry(R"({"bulletTemplate": "LiveShell", "count": ")" + huge + R"("})"),
         {Warning(EntryPath, "'count' must be a whole number, found \"" + std::string(39, 'x') + "...", skipped)}},
        {"control characters in a name", WithEntry(R"({"bulletTemplate": "Live\u0000Shell\n\u001b[2J"})"),
         {Warning(EntryPath, "unknown shell template \"Live\\x00Shell\\n\\x1b[2J\"", skipped)}},
        {"a DEL in a value of the wrong type", WithEntry("{\"bulletTemplate\": \"LiveShell\", \"count\": \"a\x7f\"}"),
         {Warning(EntryPath, "'count' must be a whole number, found \"a\\u007f\"", skipped)}},
        {"a DEL as the whole document", "\"g\x7f{\"",
         {"Level data file 'Shells.json', top level: must be an object, found \"g\\u007f{\"; nothing is loaded from it."}},
        {"two million bad entries", Doc(manyBad), manyWarnings},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        // The configuration is dropped at once, as this test is about the log alone.
        LevelDataLoader::ParseBulletSpawnConfig(c.json, "Shells.json");
        EXPECT_EQ(log.Messages(eng::LogLevel::Warning), c.warnings);
    }
}

TEST_F(LevelDataLoaderTest, EachBrokenRewardEntryIsReportedOnceAndTheRestIsUsed) {
    struct Case {
        const char* what;
        std::string json;
        Lines warnings;
        std::string summary;
    };
    // The same sentence as Warning builds, but for the reward file's name.
    const auto warning = [](const std::string& path, const std::string& problem, const std::string& consequence) {
        return "Level data file 'Rewards.json', " + path + ": " + problem + "; " + consequence + ".";
    };
    // Leaving out goldReward gives 3, so level 2 reads "2:3" in the first case, while an explicit
    // 0 is kept. The limits are inclusive: 999 gold and level 1000 pass. 9223372036854775808 is
    // one more than a signed 64-bit integer holds, so it has to be judged before any narrowing,
    // and the warning still prints it unchanged.
    const Case cases[] = {
        {"valid", R"({"levelRewards": [{"level": 1, "goldReward": 3}, {"level": 2}, {"level": 3, "goldReward": 0}]})", {},
         "1:3 2:3 3:0"},
        {"negative gold", R"({"levelRewards": [{"level": 1, "goldReward": -1}, {"level": 2, "goldReward": 4}]})",
         {warning("levelRewards[0]", "'goldReward' must not be negative, found -1", "the entry is skipped")}, "2:4"},
        {"gold of the wrong type", R"({"levelRewards": [{"level": 1, "goldReward": "3"}]})",
         {warning("levelRewards[0]", "'goldReward' must be a whole number, found \"3\"", "the entry is skipped")}, ""},
        {"level missing", R"({"levelRewards": [{"goldReward": 3}, {"level": 2, "goldReward": 4}]})",
         {warning("levelRewards[0]", "'level' is missing", "the entry is skipped")}, "2:4"},
        {"list missing", R"({})", {warning("top level", "'levelRewards' is missing", "nothing is loaded from it")}, ""},
        {"gold beyond any purse", R"({"levelRewards": [{"level": 1, "goldReward": 2147483647}, {"level": 2, "goldReward": 999}]})",
         {warning("levelRewards[0]", "'goldReward' must be at most 999, found 2147483647", "the entry is skipped")}, "2:999"},
        {"gold beyond an int", R"({"levelRewards": [{"level": 1, "goldReward": 9223372036854775808}]})",
         {warning("levelRewards[0]", "'goldReward' must be at most 999, found 9223372036854775808", "the entry is skipped")}, ""},
        {"a level beyond any run", R"({"levelRewards": [{"level": 2147483647, "goldReward": 3}, {"level": 1000, "goldReward": 1}]})",
         {warning("levelRewards[0]", "'level' must be at most 1000, found 2147483647", "the entry is skipped")}, "1000:1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.Clear();
        auto config = LevelDataLoader::ParseRewardConfig(c.json, "Rewards.json");
        EXPECT_EQ(log.Messages(eng::LogLevel::Warning), c.warnings);
        EXPECT_EQ(Summary(*config), c.summary);
    }
}

TEST_F(LevelDataLoaderTest, FilesAreReadFromTheDataDirectoryAndBecomeEngineAssets) {
    // Must be alive before anything is loaded, since the loader is given a bare file name and
    // looks it up in the current data directory.
    DataDirectory data;
    data.Write("Rewards.json", R"({"levelRewards": [{"level": 1, "goldReward": 7}]})");
    LevelRewardConfig* rewards = LevelDataLoader::LoadRewardConfig("Rewards.json");
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(rewards->GetGoldReward(1), 7);
    // Taken while the object is alive. After the destruction and one step the reference has to
    // test as empty instead of pointing at a dead object.
    eng::Ref<LevelRewardConfig> held = rewards;
    eng::Destroy(rewards);
    Step();
    EXPECT_FALSE(held);  // owned by the engine like any other asset
}

TEST_F(LevelDataLoaderTest, AMissingFileIsReportedOnceAndTheGameStillStarts) {
    DataDirectory data;
    // A folder under the file's name gives a second kind of failure: the path exists, yet it
    // cannot be read as a file.
    std::filesystem::create_directory(data.Path() + "/Gone.json");
    LevelBulletSpawnConfig* shells = LevelDataLoader::LoadBulletSpawnConfig("Missing.json");
    LevelRewardConfig* rewards = LevelDataLoader::LoadRewardConfig("Gone.json");
    // Two failed loads give exactly two lines, in the order of the calls.
    EXPECT_EQ(log.Messages(eng::LogLevel::Warning),
              (Lines{"Level data file 'Missing.json' cannot be read from \"" + data.Path() +
                         "/Missing.json\" (No such file or directory); nothing is loaded from it.",
                     "Level data file 'Gone.json' cannot be read from \"" + data.Path() +
                         "/Gone.json\" (Is a directory); nothing is loaded from it."}));
    // A failed load gives an empty configuration and not null, so the run state can be set up with
    // it as usual.
    ASSERT_NE(shells, nullptr);
    ASSERT_NE(rewards, nullptr);
    EXPECT_TRUE(shells->LevelBulletCombinations().empty());
    GameGlobalManager* run = CreateRunState([&](GameGlobalManager& m) { m.levelRewardConfig = rewards; });
    Step();
    // Three points are enough to defeat the enemy of this run state. The victory still moves the
    // run on to level 2, and without a reward entry it pays 0 gold.
    run->DamageCharacter(GameCharacter::Enemy, 3);
    EXPECT_EQ(run->CurrentLevel(), 2);
    EXPECT_EQ(run->LastVictoryReward().Gold, 0);
}

TEST(DataFiles, TheDataFolderIsFoundBesideTheExecutable) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(::testing::TempDir()) / "shellgame-find-near";
    // The folder name is fixed, so remains of an interrupted run are cleared first; a leftover
    // data folder could otherwise be found by mistake.
    fs::remove_all(root);
    struct Case {
        const char* what;
        std::vector<std::string> folders;  // made under the case's root
        // Just a path: no such file is created, so the search must not depend on the executable
        // being there.
        std::string executable;
        std::string found;  // relative to the case's root; empty: none
    };
    // The search looks beside the executable, then up to two folders above, so a/b/c/shellgame
    // gets as far as a and does not see the Assets folder next to it. From build/tests/window two
    // steps up are just enough to reach build. An installed tree is recognised by share/shellgame
    // next to bin.
    const Case cases[] = {
        {"an installed tree", {"bin", "share/shellgame/Assets/Data"}, "bin/shellgame", "share/shellgame/Assets/Data"},
        {"a build tree", {"build/app", "build/Assets/Data"}, "build/app/shellgame", "build/Assets/Data"},
        {"a test binary one folder deeper", {"build/tests/window", "build/Assets/Data"}, "build/tests/window/tests_window",
         "build/Assets/Data"},
        {"beside the executable first", {"game/Assets/Data", "Assets/Data"}, "game/shellgame", "game/Assets/Data"},
        {"not more than two folders up", {"a/b/c", "Assets/Data"}, "a/b/c/shellgame", ""},
        {"nothing anywhere", {"bin"}, "bin/shellgame", ""},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A numbered root per case keeps the folders made for one case out of reach of the next.
        const fs::path caseRoot = root / std::to_string(index++);
        for (const std::string& folder : c.folders) fs::create_directories(caseRoot / folder);
        const std::string found = DataFiles::FindNear((caseRoot / c.executable).string());
        EXPECT_EQ(found, c.found.empty() ? "" : (caseRoot / c.found).string());
    }
    // A file of that name is not the folder.
    fs::create_directories(root / "file/Assets");
    // The path exists but is a plain file, so checking for existence alone would wrongly accept
    // it.
    std::ofstream((root / "file/Assets/Data").string()) << "not a folder";
    EXPECT_EQ(DataFiles::FindNear((root / "file/shellgame").string()), "");
    fs::remove_all(root);
}
