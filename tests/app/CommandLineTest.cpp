/*
 * Checks the program's text inputs and its trace output against exact expected values. Argument
 * lists go through ParseCommandLine and script text through ParsePlayScript; both give back a
 * result that tests false on refusal, with the reason in an error string the caller passes in. The
 * accepting tests look at the parsed fields, while the refusing tests walk tables of input and
 * full message, so a change of wording in a message has to be made here too. TraceWriter::Line is
 * compared as a whole string, which fixes the order of its keys and the form of its numbers.
 */
#include <gtest/gtest.h>

#include "CommandLine.h"
#include "PlayScript.h"
#include "TraceWriter.h"

namespace {

// Takes a vector of strings so that each test can write its arguments as a braced list. The list
// starts at the first option, with no program name before it.
std::optional<GameOptions> Parse(std::vector<std::string> args, std::string& error) { return ParseCommandLine(args, error); }

}  // namespace

TEST(CommandLine, ReadsTheHeadlessOptions) {
    std::string error;
    auto o = Parse({"--headless", "--seed", "42", "--trace", "t.jsonl", "--autoplay", "smart"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->seed, 42u);
    EXPECT_EQ(o->tracePath, "t.jsonl");
    EXPECT_EQ(o->autoplay, GameOptions::Autoplay::Smart);
    auto runs = Parse({"--headless", "--runs", "1000", "--autoplay", "random"}, error);
    ASSERT_TRUE(runs) << error;
    EXPECT_EQ(runs->runs, 1000);
    auto shot = Parse({"--screenshot", "a.png", "--frames", "30"}, error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->frames, 30);
    // 18446744073709551615 is 2^64 - 1, the top of the seed's range, so the seed must be held in
    // 64 unsigned bits all the way through. 100000 is likewise the last accepted run count: both
    // limits are inclusive.
    auto largest = Parse({"--headless", "--seed", "18446744073709551615", "--runs", "100000", "--data", "d"}, error);
    ASSERT_TRUE(largest) << error;
    EXPECT_EQ(largest->seed, 18446744073709551615u);
    EXPECT_EQ(largest->runs, 100000);
    EXPECT_EQ(largest->dataPath, "d");
    auto bench = Parse({"--bench-frames", "1000000"}, error);
    ASSERT_TRUE(bench) << error;
    EXPECT_EQ(bench->benchFrames, 1000000);
    // The screenshot arguments above named no quality, so this pins the default.
    EXPECT_EQ(shot->quality, GameOptions::Quality::Auto);
    auto low = Parse({"--bench-frames", "10", "--quality", "low"}, error);
    ASSERT_TRUE(low) << error;
    EXPECT_EQ(low->quality, GameOptions::Quality::Low);
    auto high = Parse({"--quality", "high"}, error);
    ASSERT_TRUE(high) << error;
    EXPECT_EQ(high->quality, GameOptions::Quality::High);
    // A script plays in the window too, so a scripted moment can be captured from the seat.
    auto scripted = Parse({"--script", "s.txt", "--screenshot", "a.png", "--frames", "600"}, error);
    ASSERT_TRUE(scripted) << error;
    EXPECT_FALSE(scripted->headless);
    EXPECT_EQ(scripted->scriptPath, "s.txt");
    // So does the autoplay, to be watched or captured.
    auto watched = Parse({"--autoplay", "smart", "--seed", "4"}, error);
    ASSERT_TRUE(watched) << error;
    EXPECT_FALSE(watched->headless);
    EXPECT_EQ(watched->autoplay, GameOptions::Autoplay::Smart);
}

// Covers three kinds of refusal: unknown options, missing or malformed values, and options that
// are valid alone but not together. A missing value is noticed even when more words follow: in
// "--trace --seed 1" the word "--seed" is not taken as the trace path. A single dash does not
// count as an option in that way, so "--seed -3" gets as far as the number check and is refused
// for its range.
TEST(CommandLine, RefusesBadArgumentsWithASentence) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--speed"}, "unknown option '--speed'"},
        {{"--headless", "--seed"}, "option --seed needs a value"},
        {{"--headless", "--seed", "-3"}, "option --seed needs a whole number from 0 to 18446744073709551615, not '-3'"},
        {{"--headless", "--runs", "0"}, "option --runs needs a whole number from 1 to 100000, not '0'"},
        {{"--headless", "--runs", "2x"}, "option --runs needs a whole number from 1 to 100000, not '2x'"},
        {{"--headless", "--autoplay", "clever"}, "option --autoplay takes 'random' or 'smart', not 'clever'"},
        {{"--headless", "--trace", "--seed", "1"}, "option --trace needs a value"},
        {{"--headless", "--script", "s.txt", "--autoplay", "smart"}, "--script and --autoplay cannot be used together"},
        {{"--runs", "2", "--autoplay", "smart"}, "--trace, --ui-trace, --runs and --stats need --headless"},
        {{"--stats", "s.json"}, "--trace, --ui-trace, --runs and --stats need --headless"},
        {{"--autoplay", "smart", "--bench-frames", "9"}, "--bench-frames times the table as it stands; it cannot follow a --script or --autoplay"},
        {{"--sandbox", "--autoplay", "random"}, "--autoplay plays the table; the sandbox has no game to play"},
        {{"--sandbox", "--script", "s.txt"}, "--script plays the table; the sandbox has no game to play"},
        {{"--headless", "--screenshot", "a.png"}, "--screenshot, --bench-frames and --sandbox need the window; drop --headless"},
        {{"--headless", "--sandbox"}, "--screenshot, --bench-frames and --sandbox need the window; drop --headless"},
        {{"--frames", "3"}, "--frames goes with --screenshot"},
        {{"--quality", "ultra"}, "option --quality takes 'low' or 'high', not 'ultra'"},
        {{"--quality"}, "option --quality needs a value"},
        {{"--headless", "--quality", "low"}, "--quality sets how the window draws; drop --headless"},
        {{"--headless", "--runs", "3", "--trace", "t"}, "--trace records one run; it cannot be combined with --runs"},
    };
    for (const Case& c : cases) {
        // A new string for each case, so a message left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

// Several values are picked because a narrowing conversion would turn them into something that
// looks valid. 4294967297 is 2^32 + 1 and would become 1 in 32 bits, an acceptable frame count;
// 18446744073709551616 is 2^64 and would become seed 0. 2147483648 is one more than a 32-bit int
// holds. The forms "+5" and " 5", which the strtol family accepts, are refused as well, and "1e3"
// is not read as 1000.
TEST(CommandLine, NumbersOutsideTheirRangeAreRefusedNotWrapped) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    const Case cases[] = {
        {{"--headless", "--runs", "2147483648"}, "option --runs needs a whole number from 1 to 100000, not '2147483648'"},
        {{"--headless", "--runs", "100001"}, "option --runs needs a whole number from 1 to 100000, not '100001'"},
        {{"--headless", "--runs", "+5"}, "option --runs needs a whole number from 1 to 100000, not '+5'"},
        {{"--headless", "--runs", " 5"}, "option --runs needs a whole number from 1 to 100000, not ' 5'"},
        {{"--bench-frames", "2147483648"}, "option --bench-frames needs a whole number from 1 to 1000000, not '2147483648'"},
        {{"--bench-frames", "99999999999999999999999"},
         "option --bench-frames needs a whole number from 1 to 1000000, not '99999999999999999999999'"},
        {{"--screenshot", "a.png", "--frames", "4294967297"}, "option --frames needs a whole number from 1 to 100000, not '4294967297'"},
        {{"--headless", "--seed", "18446744073709551616"},
         "option --seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'"},
        {{"--headless", "--seed", "1e3"}, "option --seed needs a whole number from 0 to 18446744073709551615, not '1e3'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Parse(c.args, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(PlayScript, ParsesCommandsAndSkipsComments) {
    std::string error;
    auto commands = ParsePlayScript("# a level\nreload\n\nshoot-enemy  # fire\nwait 1.5\n  idle\nshoot-self\n", "s.txt", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 5u);
    EXPECT_EQ((*commands)[0].kind, PlayCommand::Kind::Reload);
    EXPECT_EQ((*commands)[0].line, 2);
    EXPECT_EQ((*commands)[1].kind, PlayCommand::Kind::ShootEnemy);
    EXPECT_EQ((*commands)[2].kind, PlayCommand::Kind::Wait);
    EXPECT_FLOAT_EQ((*commands)[2].seconds, 1.5f);
    EXPECT_EQ((*commands)[3].kind, PlayCommand::Kind::Idle);
    EXPECT_EQ((*commands)[4].line, 7);
}

TEST(PlayScript, NamesAreTheRestOfTheLine) {
    std::string error;
    // A name runs to the end of the line or to the '#', with the blanks around it trimmed and
    // those inside it kept. The two blanks after buy are not part of the name, and Text() puts the
    // command back together with a single one.
    const auto commands = ParsePlayScript("focus ShotGun\nbuy  疗伤 药剂  # a shown name with a blank\nrefresh-shop\n", "s", error);
    ASSERT_TRUE(commands) << error;
    ASSERT_EQ(commands->size(), 3u);
    EXPECT_EQ((*commands)[0].kind, PlayCommand::Kind::Focus);
    EXPECT_EQ((*commands)[0].name, "ShotGun");
    EXPECT_EQ((*commands)[1].kind, PlayCommand::Kind::Buy);
    EXPECT_EQ((*commands)[1].name, "疗伤 药剂");
    EXPECT_EQ((*commands)[1].Text(), "buy 疗伤 药剂");
    EXPECT_EQ((*commands)[2].kind, PlayCommand::Kind::RefreshShop);
}

TEST(PlayScript, NamesTheBadLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"reload\nfire\n",
         "s.txt:2: unknown command 'fire' (expected reload, shoot-self, shoot-enemy, focus, buy, use, refresh-shop, "
         "reward-button, choose-reward, cancel-reward, answer-phone, advance, wait or idle)"},
        {"advance twice\n", "s.txt:1: unexpected 'twice' after 'advance'"},
        {"buy\n", "s.txt:1: 'buy' needs the name of a thing on the table"},
        {"focus\n", "s.txt:1: 'focus' needs the name of a thing on the table"},
        {"refresh-shop now\n", "s.txt:1: unexpected 'now' after 'refresh-shop'"},
        {"wait\n", "s.txt:1: 'wait' needs a number of seconds from 0 to 1000000"},
        {"wait soon\n", "s.txt:1: 'wait' needs a number of seconds from 0 to 1000000"},
        {"wait -1\n", "s.txt:1: 'wait' needs a number of seconds from 0 to 1000000"},
        {"wait 1e60\n", "s.txt:1: 'wait' needs a number of seconds from 0 to 1000000"},  // more than a float holds
        {"\n\nreload now\n", "s.txt:3: unexpected 'now' after 'reload'"},
        {"wait 1 2\n", "s.txt:1: unexpected '2' after 'wait'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParsePlayScript(c.text, "s.txt", error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

// The last argument is JSON text that goes in as it is after the type; when it is empty, no comma
// is left behind. Times are rounded to six decimals without trailing zeros: 1/60 becomes 0.016667,
// 0.2 stays 0.2 and 0.0 becomes 0.
TEST(TraceWriter, PutsFrameTimeAndTypeBeforeTheFields) {
    EXPECT_EQ(TraceWriter::Line(12, 0.2, "PlayerInputLockChangedEvent", "\"Locked\":true"),
              R"({"frame":12,"time":0.2,"type":"PlayerInputLockChangedEvent","Locked":true})");
    EXPECT_EQ(TraceWriter::Line(0, 0.0, "GameFlowStartedEvent", ""), R"({"frame":0,"time":0,"type":"GameFlowStartedEvent"})");
    EXPECT_EQ(TraceWriter::Line(1, 1.0 / 60.0, "X", ""), R"({"frame":1,"time":0.016667,"type":"X"})");
}

// A script may be any bytes, so a quoted word must not flood or garble the terminal. Bytes that do
// not print appear as \x and two hex digits, and a long word is cut to 40 characters followed by
// "...".
TEST(PlayScript, QuotesBadWordsShortAndEscaped) {
    // The text is a std::string because some cases contain a NUL, at which a plain C string would
    // end.
    struct Case {
        const char* what;
        std::string text;
        std::string error;
    };
    // The message lists every command word, in the table's order.
    std::string expected = " (expected ";
    const auto& specs = PlayCommandSpecs();
    // Joins the words as "a, b or c": nothing before the first, " or " before the last and ", "
    // before the others. Since it reads the same table as the parser's message, this list follows
    // when a command is added.
    for (std::size_t i = 0; i < specs.size(); ++i)
        expected += std::string(i == 0 ? "" : i + 1 == specs.size() ? " or " : ", ") + specs[i].word;
    expected += ")";
    // The explicit lengths 8 and 18 count the NUL and the newline. Without them the constructor
    // would stop at the NUL, and the case would test a shorter, different script.
    const Case cases[] = {
        {"a NUL inside a word", std::string("rel\0oad\n", 8), "s.txt:1: unknown command 'rel\\x00oad'" + expected},
        {"raw bytes", "\xff\xfe\x1b[31m\n", "s.txt:1: unknown command '\\xff\\xfe\\x1b[31m'" + expected},
        {"a 10 MB word", std::string(10'000'000, 'z') + "\n", "s.txt:1: unknown command '" + std::string(40, 'z') + "...'" + expected},
        {"a NUL after a reward number", std::string("choose-reward 2 \0\n", 18), "s.txt:1: unexpected '\\x00' after 'choose-reward'"},
        {"a 10 MB word after a command", "idle " + std::string(10'000'000, 'z') + "\n",
         "s.txt:1: unexpected '" + std::string(40, 'z') + "...' after 'idle'"},
    };
    for (const Case& c : cases) {
        // Names the case by its label, since printing the text could put 10 MB into the test log.
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ParsePlayScript(c.text, "s.txt", error));
        EXPECT_EQ(error, c.error);
    }
}
