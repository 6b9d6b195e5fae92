// The headless player and the telephone: script commands that answer it and read on, and long
// seeded autoplay with the tutorial on.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "HeadlessGame.h"
#include "TableGames.h"
#include "core/Log.h"

namespace {

ScriptRun RunScript(const std::string& text, bool tutorial) { return ::RunScript(text, tutorial, 5); }

// Counts the telephone's finished calls, whoever hands the bus its observer.
class CallCounter : public PublishObserver {
public:
    CallCounter() : previous_(GameEventBus::SetPublishObserver(this)) {}
    ~CallCounter() override { GameEventBus::SetPublishObserver(previous_); }
    void OnPublished(const char* typeName, const void*, void (*)(const void*, RecordVisitor&)) override {
        if (std::strcmp(typeName, "PhoneDialogueCompletedEvent") == 0) ++calls;
    }
    int calls = 0;

private:
    PublishObserver* previous_;
};

std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

class TelephoneHeadlessTest : public ::testing::Test {
protected:
    ~TelephoneHeadlessTest() override { TableScene::SetTutorialEnabled(true); }
    eng::LogCapture log;
};

}  // namespace

TEST_F(TelephoneHeadlessTest, AScriptAnswersThePhoneAndReadsTheFirstCallBeforeItReloads) {
    // The call rings once the player's turn has come. Eight lines: a press reveals a line that is still typing, the next goes on; the last ends
    // by itself.
    const ScriptRun run = RunScript("idle\nwait 0.5\nanswer-phone\n" + Repeat("wait 1\nadvance\n", 7) + "wait 2\nidle\nreload\nidle\n", true);
    EXPECT_EQ(run.summary.result, "stopped") << run.summary.ToJson();
    const auto answered = run.trace.find(R"("type":"ObjectFocusStartedEvent","FocusTarget":"Telephone")");
    const auto lastLine = run.trace.find(R"("Text":"现在，去拿起枪"},"LineIndex":7)");
    const auto hungUp = run.trace.find(R"("type":"PhoneDialogueCompletedEvent")");
    const auto reload = run.trace.find(R"("type":"ReloadStartedEvent")");
    ASSERT_NE(answered, std::string::npos);
    ASSERT_NE(lastLine, std::string::npos);
    ASSERT_NE(hungUp, std::string::npos);
    ASSERT_NE(reload, std::string::npos);
    EXPECT_LT(answered, lastLine);
    EXPECT_LT(lastLine, hungUp);
    EXPECT_LT(hungUp, reload);
}

TEST_F(TelephoneHeadlessTest, TheTelephoneCommandsRefuseWhenThereIsNothingToAnswerOrRead) {
    struct Case {
        const char* script;
        bool tutorial;
        const char* message;
    };
    const Case cases[] = {
        {"idle\nanswer-phone\n", false, "'answer-phone': the telephone is not ringing"},
        {"idle\nadvance\n", false, "'advance': no dialogue is on the screen"},
        {"idle\nreload\n", true, "'reload': 'ShotGun' cannot be hovered now"},  // only the ringing phone can
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ScriptRun run = RunScript(c.script, c.tutorial);
        EXPECT_EQ(run.summary.result, "refused");
        EXPECT_EQ(run.summary.refusedLine, 2);
        EXPECT_EQ(run.summary.note.rfind(c.message, 0), 0u) << run.summary.note;
    }
}

// SHELLGAME_SOAK_RUNS sets the number of runs (the sanitized build runs fewer); the policies take
// turns. With the tutorial on, every run takes its calls and still ends.
TEST_F(TelephoneHeadlessTest, SoakWithTheTutorialEveryRunEndsCleanly) {
    const char* setting = std::getenv("SHELLGAME_SOAK_RUNS");
    const std::uint64_t runs = setting ? std::strtoull(setting, nullptr, 10) : 200;
    HeadlessGame game = TableGame(true);
    for (std::uint64_t seed = 5000; seed < 5000 + runs; ++seed) {
        const GameOptions::Autoplay policy = seed % 2 ? GameOptions::Autoplay::Smart : GameOptions::Autoplay::Random;
        CallCounter counter;
        const RunSummary run = game.Play(seed, nullptr, policy, nullptr);
        ASSERT_TRUE(run.result == "won" || run.result == "lost") << run.ToJson();
        // The start, the gun picked up, the first reload and the first shot are always reached.
        EXPECT_GE(counter.calls, 4) << run.ToJson();
    }
    for (const eng::LogEntry& entry : log.Entries())
        EXPECT_LT(entry.level, eng::LogLevel::Warning) << eng::ToString(entry.level) << ": " << entry.message;
}
