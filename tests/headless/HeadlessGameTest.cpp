#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bus/GameEventBus.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "audio/ClipSamples.h"
#include "audio/SynthSounds.h"

namespace {

HeadlessGame TableGame() {
    return HeadlessGame([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
}

std::string TraceOf(std::uint64_t seed, GameOptions::Autoplay policy, RunSummary& summary) {
    std::FILE* file = std::tmpfile();
    HeadlessGame game = TableGame();
    summary = game.Play(seed, nullptr, policy, file);
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

class HeadlessGameTest : public ::testing::Test {
protected:
    HeadlessGameTest() { GameEventBus::Clear(); }
    ~HeadlessGameTest() override {
        GameEventBus::Clear();
        eng::Log::SetMinimumLevel(eng::LogLevel::Info);
    }
    eng::LogCapture log;
};

}  // namespace

TEST_F(HeadlessGameTest, ARunIsReproducibleFromItsSeed) {
    RunSummary a, b, c;
    const std::string traceA = TraceOf(7, GameOptions::Autoplay::Smart, a);
    const std::string traceB = TraceOf(7, GameOptions::Autoplay::Smart, b);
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
    HeadlessGame game = TableGame();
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
    HeadlessGame game = TableGame();
    for (GameOptions::Autoplay policy : {GameOptions::Autoplay::Random, GameOptions::Autoplay::Smart}) {
        for (std::uint64_t seed = 1000; seed < 1000 + runs; ++seed) {
            const RunSummary run = game.Play(seed, nullptr, policy, nullptr);
            ASSERT_TRUE(run.result == "won" || run.result == "lost") << run.ToJson();
        }
    }
    for (const eng::LogEntry& entry : log.Entries())
        EXPECT_LT(entry.level, eng::LogLevel::Warning) << eng::ToString(entry.level) << ": " << entry.message;
}
