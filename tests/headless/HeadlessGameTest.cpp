/*
 * Plays whole games without a window, driven by an autoplay policy or by a script, and judges them
 * by their summary, their JSON trace and the log. Some tests call Play directly and read the trace
 * back from a temporary file; others go through RunHeadless and check its exit status and what it
 * prints. Many expectations hang on a fixed seed, since a seed decides the course of a run. The
 * event bus is shared by the whole process, so the fixture clears it around each test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bus/GameEventBus.h"
#include "HeadlessGame.h"
#include "TableGames.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "audio/ClipSamples.h"
#include "audio/SynthSounds.h"

namespace {

// Plays one autoplay run and returns its trace as text; the summary comes back through the last
// parameter.
std::string TraceOf(std::uint64_t seed, GameOptions::Autoplay policy, RunSummary& summary) {
    std::FILE* file = std::tmpfile();
    HeadlessGame game = TableGame();
    summary = game.Play(seed, nullptr, policy, file);
    // The game leaves the file position at the end of what it wrote, so reading has to start over
    // from the front.
    std::rewind(file);
    std::string text;
    // c is an int because fgetc returns bytes as 0 to 255 and EOF as a negative value; in a char,
    // the byte 0xFF could be mistaken for the end.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

class HeadlessGameTest : public ::testing::Test {
protected:
    // Cleared before as well as after, so that a test neither inherits listeners from an earlier
    // one nor leaves its own behind.
    HeadlessGameTest() { GameEventBus::Clear(); }
    ~HeadlessGameTest() override {
        GameEventBus::Clear();
        // The minimum level is a process-wide setting, so it is put back for the tests that
        // follow.
        eng::Log::SetMinimumLevel(eng::LogLevel::Info);
    }
    eng::LogCapture log;
};

}  // namespace

TEST_F(HeadlessGameTest, ARunIsReproducibleFromItsSeed) {
    RunSummary a, b, c;
    const std::string traceA = TraceOf(7, GameOptions::Autoplay::Smart, a);
    const std::string traceB = TraceOf(7, GameOptions::Autoplay::Smart, b);
    // A different seed must change the trace; otherwise the two equal traces above would prove
    // nothing about the seed.
    const std::string traceC = TraceOf(8, GameOptions::Autoplay::Smart, c);
    EXPECT_EQ(a.ToJson(), b.ToJson());
    EXPECT_EQ(traceA, traceB);
    EXPECT_NE(traceA, traceC);
    EXPECT_TRUE(a.result == "won" || a.result == "lost") << a.ToJson();
    // One JSON object per line, frame and time first.
    EXPECT_EQ(traceA.rfind("{\"frame\":0,\"time\":0,\"type\":\"ShotGunLoadedStateChangedEvent\"", 0), 0u);
    EXPECT_NE(traceA.find("\"type\":\"GameEndedEvent\""), std::string::npos);
    // No sound device, so no sound was ever rendered: the clips were timed by their lengths.
    for (eng::SynthSound sound : eng::AllSynthSounds) EXPECT_FALSE(eng::SynthSamples(sound)->IsReady()) << eng::ToString(sound);
}

TEST_F(HeadlessGameTest, AScriptPressesTheButtonsInOrder) {
    std::string error;
    auto script = ParsePlayScript("idle\nreload\nidle\nshoot-enemy\nwait 2\nidle\n", "test", error);
    ASSERT_TRUE(script) << error;
    std::FILE* file = std::tmpfile();
    HeadlessGame game = TableGame(false);
    // A script goes with the policy None, just as the autoplay calls pass no script.
    const RunSummary summary = game.Play(3, &*script, GameOptions::Autoplay::None, file);
    std::rewind(file);
    std::string trace;
    for (int c; (c = std::fgetc(file)) != EOF;) trace += static_cast<char>(c);
    std::fclose(file);
    EXPECT_EQ(summary.result, "stopped");  // the script ended before the run
    const auto reload = trace.find("\"type\":\"ReloadStartedEvent\"");
    const auto shot = trace.find("\"type\":\"ShootEnemyStartedEvent\"");
    ASSERT_NE(reload, std::string::npos);
    ASSERT_NE(shot, std::string::npos);
    EXPECT_LT(reload, shot);
    EXPECT_EQ(summary.seed, 3u);
}

TEST_F(HeadlessGameTest, TheCommandRefusesABadScriptNamingTheLine) {
    const std::string path = ::testing::TempDir() + "bad-script.txt";
    std::ofstream(path) << "reload\nfire twice\n";
    GameOptions options;
    options.headless = true;
    options.scriptPath = path;
    HeadlessGame game = TableGame();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(options, game), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(path + ":2: unknown command 'fire'"), std::string::npos) << err;

    options.scriptPath = ::testing::TempDir() + "no-such-script.txt";
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunHeadless(options, game), 2);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot read"), std::string::npos);
}

TEST_F(HeadlessGameTest, ManyRunsPrintASummaryEachAndATotal) {
    GameOptions options;
    options.headless = true;
    options.autoplay = GameOptions::Autoplay::Random;
    options.runs = 3;
    // Seeds count up from here, so three runs use 40, 41 and 42; the checks below look for the
    // first and the last.
    options.seed = 40;
    HeadlessGame game = TableGame();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunHeadless(options, game), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\"seed\":40"), std::string::npos);
    EXPECT_NE(out.find("\"seed\":42"), std::string::npos);
    EXPECT_NE(out.find("{\"runs\":3,\"wins\":"), std::string::npos) << out;
}

// Hundreds of seeded runs of both policies: every run ends, and nothing is logged as going wrong.
// SHELLGAME_SOAK_RUNS sets the runs per policy (the sanitized build runs fewer).
TEST_F(HeadlessGameTest, SoakBothPoliciesRunCleanly) {
    const char* setting = std::getenv("SHELLGAME_SOAK_RUNS");
    const std::uint64_t runs = setting ? std::strtoull(setting, nullptr, 10) : 150;
    // One game object plays the runs back to back, so Play must start afresh whatever the previous
    // run left behind.
    HeadlessGame game = TableGame();
    for (GameOptions::Autoplay policy : {GameOptions::Autoplay::Random, GameOptions::Autoplay::Smart}) {
        for (std::uint64_t seed = 1000; seed < 1000 + runs; ++seed) {
            const RunSummary run = game.Play(seed, nullptr, policy, nullptr);
            // Ends the test at the first run without a proper result and prints its summary, which
            // carries the seed needed to replay it.
            ASSERT_TRUE(run.result == "won" || run.result == "lost") << run.ToJson();
        }
    }
    // The log has been collecting since the fixture was built, so this covers the runs of both
    // policies. Levels below Warning are allowed.
    for (const eng::LogEntry& entry : log.Entries())
        EXPECT_LT(entry.level, eng::LogLevel::Warning) << eng::ToString(entry.level) << ": " << entry.message;
}

namespace {

// Scripts written before the telephone spoke play without the tutorial; autoplay answers it.
ScriptRun RunScript(const std::string& text, std::uint64_t seed = 1) { return ::RunScript(text, false, seed); }

}  // namespace

// Each command goes through the pointer: the object is focused first, then the button clicked.
TEST_F(HeadlessGameTest, CommandsFocusThenClickAsAPlayerDoes) {
    struct Case {
        const char* script;
        std::vector<std::string> inOrder;  // trace fragments in this order
    };
    const Case cases[] = {
        {"idle\nreload\nidle\n",
         {R"("type":"ObjectFocusStartedEvent","FocusTarget":"ShotGun")", R"("type":"ReloadButtonClickedEvent")",
          R"("type":"ReloadCompletedEvent")"}},
        {"idle\nreload\nidle\nshoot-enemy\nwait 1\n",
         {R"("type":"ReloadCompletedEvent")", R"("type":"ObjectFocusStartedEvent","FocusTarget":"ShotGun")",
          R"("type":"ShootEnemyButtonClickedEvent")", R"("type":"ShootEnemyStartedEvent")"}},
        {"idle\nreload\nidle\nshoot-self\nwait 1\n",
         {R"("type":"ReloadCompletedEvent")", R"("type":"ShootPlayerButtonClickedEvent")", R"("type":"ShootPlayerStartedEvent")"}},
        {"idle\nbuy Item_HealingTonic\nidle\nuse 疗伤药剂\n",
         {R"("type":"ObjectFocusStartedEvent","FocusTarget":"Item_HealingTonic")",
          R"("type":"PurchaseFocusedItemButtonClickedEvent")", R"("type":"UseFocusedItemButtonClickedEvent")",
          R"("type":"UsableItemUsedEvent","Item":"Item_HealingTonic")"}},
        {"idle\nrefresh-shop\n",
         {R"("type":"SceneInteractableClickedEvent","HitTransform":"ShopRefreshButton")", R"("type":"ShopRefreshRequestedEvent")"}},
        {"idle\nfocus ShotGun\nfocus Item_SleightGlove\n",
         {R"("type":"ObjectFocusStartedEvent","FocusTarget":"ShotGun")", R"("type":"ObjectFocusEndedEvent","FocusTarget":"ShotGun")",
          R"("type":"ObjectFocusStartedEvent","FocusTarget":"Item_SleightGlove")"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script);
        // The scripts end long before the game does, so "stopped" is the good outcome here; a
        // command that could not be carried out would give "refused".
        EXPECT_EQ(run.summary.result, "stopped") << run.summary.ToJson();
        std::size_t at = 0;
        for (const std::string& fragment : c.inOrder) {
            // Each search starts where the last match was found, so an event from earlier in the
            // trace does not count. In the second case the focus on the gun must come after
            // ReloadCompletedEvent: the focus that served the reload is not accepted for the shot.
            at = run.trace.find(fragment, at);
            // Has to end the test, because at is npos after a miss and could not serve as the
            // start of the next search.
            ASSERT_NE(at, std::string::npos) << "missing or out of order: " << fragment;
        }
    }
    // Nothing but the hands pressed the buttons: no click without a focus of the gun before it.
    const ScriptRun run = RunScript("idle\nreload\nidle\n");
    // find gives the first occurrence, so the first focus must precede the first click. A missing
    // focus gives npos, the largest position, and fails as well.
    EXPECT_LT(run.trace.find(R"("FocusTarget":"ShotGun")"), run.trace.find("ReloadButtonClickedEvent"));
}

// A command the player could not make at that moment stops the run with status 2, naming the line.
TEST_F(HeadlessGameTest, ACommandThatCannotBeMadeStopsNamingLineAndCommand) {
    struct Case {
        const char* script;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"idle\nbuy Nothing\n", 2, "'buy Nothing': nothing named 'Nothing' is on the table"},
        {"idle\nuse Item_HealingTonic\n", 2, "'use Item_HealingTonic': no 'Item_HealingTonic' is in the inventory"},
        // 5 gold at the start: the tonic (2) leaves too little for the trigger (4).
        {"idle\nbuy Item_HealingTonic\nidle\nbuy Item_HairTrigger\n", 4,
         "'buy Item_HairTrigger': button 'PurchaseBtn' is shown but not interactable"},
        {"idle\nshoot-enemy\n", 2, "'shoot-enemy': button 'ShootEnemyBtn' is not shown"},  // the gun is empty
        {"idle\nreload\nreload\n", 3, "'reload': 'ShotGun' cannot be hovered now"},  // the reload runs
        {"idle\nbuy Item_HealingTonic\nidle\nrefresh-shop\nidle\nrefresh-shop\nidle\nrefresh-shop\nidle\nrefresh-shop\n", 10,
         "'refresh-shop': the refresh costs 1 gold and the player has 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script);
        EXPECT_EQ(run.summary.result, "refused");
        EXPECT_EQ(run.summary.refusedLine, c.line);
        // Compares the beginning of the note, which leaves room for more text after the expected
        // message.
        EXPECT_EQ(run.summary.note.rfind(c.message, 0), 0u) << run.summary.note;
    }

    const std::string path = ::testing::TempDir() + "refused-script.txt";
    std::ofstream(path) << "idle\n\nbuy Nothing\n";
    GameOptions options;
    options.headless = true;
    options.scriptPath = path;
    HeadlessGame game = TableGame(false);
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(RunHeadless(options, game), 2);
    ::testing::internal::GetCapturedStdout();
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(path + ":3: cannot 'buy Nothing': nothing named"), std::string::npos);
}

TEST_F(HeadlessGameTest, FilesThatCannotBeReadOrWrittenFailTheCommandWithTheReason) {
    struct Case {
        const char* what;
        std::string scriptPath;
        std::string tracePath;
        int status;
        std::string error;
    };
    const std::string script = ::testing::TempDir() + "one-reload.txt";
    std::ofstream(script) << "idle\nreload\n";
    // The status shows when things went wrong. A script that cannot be read or a trace that cannot
    // be opened gives 2. /dev/full opens normally and fails on writing, so the error comes up
    // later and gives 1.
    const Case cases[] = {
        {"a folder as the script", "/tmp", "", 2, "shellgame: cannot read '/tmp': Is a directory\n"},
        {"a full disk under the trace", script, "/dev/full", 1,
         "shellgame: cannot write the trace '/dev/full': No space left on device\n"},
        {"a folder as the trace", script, "/tmp", 2, "shellgame: cannot write the trace '/tmp': Is a directory\n"},
        {"a script and a trace that work", script, ::testing::TempDir() + "trace.jsonl", 0, ""},
    };
    HeadlessGame game = TableGame(false);  // the telephone would hold the gun
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameOptions options;
        options.headless = true;
        options.scriptPath = c.scriptPath;
        options.tracePath = c.tracePath;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(options, game), c.status);
        ::testing::internal::GetCapturedStdout();
        // Compares the whole error output, so the last case also proves that a successful run
        // prints nothing there.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error);
    }
}

namespace {

// Counts the events of one type. The closing quote is part of the search text, so a type whose
// name merely begins the same way is not counted.
int CountLines(const std::string& trace, const std::string& type) {
    int count = 0;
    for (std::size_t at = trace.find("\"type\":\"" + type + "\""); at != std::string::npos;
         at = trace.find("\"type\":\"" + type + "\"", at + 1))
        ++count;
    return count;
}

// The sum of the positive (or negative) gold deltas the trace shows.
int GoldDeltas(const std::string& trace, bool gains) {
    // The sum keeps its sign: deltas of 4, -2 and -1 give 4 for gains and -3 otherwise. A delta of
    // zero adds to neither.
    int sum = 0;
    const std::string key = "\"type\":\"PlayerGoldChangedEvent\"";
    for (std::size_t at = trace.find(key); at != std::string::npos; at = trace.find(key, at + 1)) {
        // Looks for the delta from the event's own position onwards, so that it belongs to this
        // event and not to an earlier one.
        const std::size_t delta = trace.find("\"Delta\":", at);
        // 8 is the length of "Delta": with its quotes and colon. stoi reads the sign and digits
        // and stops at the first other character, so the rest of the line does no harm.
        const int value = std::stoi(trace.substr(delta + 8));
        if (gains ? value > 0 : value < 0) sum += value;
    }
    return sum;
}

}  // namespace

// The balance table's numbers are the bus's: what a smart run's record says matches its trace.
TEST_F(HeadlessGameTest, ARunsRecordAgreesWithItsTrace) {
    for (std::uint64_t seed : {2u, 11u}) {
        RunSummary run;
        const std::string trace = TraceOf(seed, GameOptions::Autoplay::Smart, run);
        const RunRecord& record = run.record;
        EXPECT_EQ(record.won, run.result == "won");
        // Holds completed levels alone; the level a lost run died on has no entry.
        EXPECT_EQ(static_cast<int>(record.levelSeconds.size()), run.levelsCompleted);
        EXPECT_EQ(record.levelReached, record.won ? run.levelsCompleted : run.levelsCompleted + 1);
        EXPECT_EQ(record.deathCause.empty(), record.won) << record.deathCause;
        int used = 0, bought = 0;
        for (const auto& [item, count] : record.itemsUsed) used += count;
        for (const auto& [item, count] : record.itemsBought) bought += count;
        EXPECT_EQ(used, CountLines(trace, "UsableItemUsedEvent"));
        EXPECT_GT(bought, 0) << "seed " << seed;
        // Items may be left over when a run ends, so the two counts need not be equal.
        EXPECT_GE(bought, used);
        EXPECT_EQ(record.goldEarned, GoldDeltas(trace, true));
        // Losses sum to a negative number, hence the minus. A negative delta in the trace may be a
        // purchase or a theft, so the record's two figures are added before comparing.
        EXPECT_EQ(record.goldSpent + record.goldStolen, -GoldDeltas(trace, false));
        // These events each stand for one decision. An offer of rewards counts by itself, so an
        // offer followed by a selection makes two.
        const int presses = CountLines(trace, "ReloadButtonClickedEvent") + CountLines(trace, "ShootPlayerButtonClickedEvent") +
                            CountLines(trace, "ShootEnemyButtonClickedEvent") +
                            CountLines(trace, "PurchaseFocusedItemButtonClickedEvent") +
                            CountLines(trace, "UseFocusedItemButtonClickedEvent") + CountLines(trace, "ShopRefreshRequestedEvent") +
                            CountLines(trace, "RoguelikeRewardSelectedEvent") + CountLines(trace, "RoguelikeRewardsOfferedEvent") +
                            CountLines(trace, "RoguelikeRewardChoiceCancelledEvent");
        EXPECT_EQ(record.decisions, presses);
        double levelTime = 0.0;
        for (double seconds : record.levelSeconds) levelTime += seconds;
        // Not an equality, since game time also includes what was spent on a level that was not
        // completed.
        EXPECT_LE(levelTime, run.gameSeconds);
    }
}

// The same seed range gives the same table, to the character; the JSON ends the output.
TEST_F(HeadlessGameTest, TheSameSeedsGiveTheSameTable) {
    const std::string statsPath = ::testing::TempDir() + "balance-stats.json";
    GameOptions options;
    options.headless = true;
    options.autoplay = GameOptions::Autoplay::Smart;
    options.runs = 3;
    options.seed = 20;
    options.statsPath = statsPath;
    // Both passes use this one object, so the first must not influence the second.
    HeadlessGame game = TableGame();
    std::string out[2], err[2];
    for (int i = 0; i < 2; ++i) {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(options, game), 0);
        out[i] = ::testing::internal::GetCapturedStdout();
        err[i] = ::testing::internal::GetCapturedStderr();
    }
    EXPECT_EQ(out[0], out[1]);
    EXPECT_EQ(err[0], err[1]);
    // The last seed is 20 + 3 - 1 = 22.
    EXPECT_NE(err[0].find("Balance over 3 runs (seeds 20 to 22)"), std::string::npos) << err[0];
    // Searches from the back, because the output holds a summary for each run before the total.
    const std::size_t last = out[0].rfind("{\"runs\":3,");
    ASSERT_NE(last, std::string::npos) << out[0];
    std::ifstream stats(statsPath);
    std::string written;
    std::getline(stats, written);
    // getline drops the line break, so it is added back. Comparing with everything from the total
    // to the end shows both that the file matches the output and that nothing is printed after the
    // total.
    EXPECT_EQ(written + "\n", out[0].substr(last));
}
