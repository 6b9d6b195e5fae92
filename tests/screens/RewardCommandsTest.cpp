#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "HeadlessGame.h"
#include "TableScene.h"
#include "bus/GameEventBus.h"
#include "../headless/TableGames.h"
#include "core/Engine.h"
#include "run/GameGlobalManager.h"
#include "core/Log.h"

namespace {

// The reward commands of the headless driver, played on the real table through the hands.
class RewardCommandsTest : public ::testing::Test {
protected:
    static constexpr int PlayerHealth = 3;
    // A live first shell leaves 2; the telephone then rings about the button and is answered and read
    // through (11 lines).
    static constexpr const char* LowHealth =
        "idle\nreload\nidle\nshoot-self\nidle\nanswer-phone\nwait 1\nadvance\nwait 1\nadvance\nwait 2\n";
    // The telephone's comment on a chosen reward, answered and read through (4 lines).
    static constexpr const char* RewardCall = "answer-phone\nwait 1\nadvance\nwait 2\n";

    RewardCommandsTest() { GameEventBus::Clear(); }
    ~RewardCommandsTest() override {
        GameEventBus::Clear();
        eng::Log::SetMinimumLevel(eng::LogLevel::Info);
    }

    RunSummary Play(std::uint64_t seed, const std::string& text, std::FILE* trace = nullptr) {
        std::string error;
        auto script = ParsePlayScript(text, "test", error);
        EXPECT_TRUE(script) << error;
        // The tutorial's calls would hold the table; a player of 3 health is at 2 after one live
        // shell, where the button opens.
        HeadlessGame game([] {
            TableScene::SetTutorialEnabled(false);
            eng::Engine& engine = eng::Engine::Current();
            TableScene::Register(engine);
            engine.RegisterScene(TableScene::Name, [] {
                TableScene::Build();
                GameGlobalManager* runState = eng::FindFirst<GameGlobalManager>(true);
                runState->playerMaxHealth = PlayerHealth;
                runState->RestoreCharacterHealth(GameCharacter::Player);
            });
        }, TableScene::Name);
        return game.Play(seed, &*script, GameOptions::Autoplay::None, trace);
    }
    // A seed whose first shell is live, so that shooting oneself leaves the player at 2.
    std::uint64_t LowHealthSeed() {
        for (std::uint64_t seed = 1; seed < 40; ++seed)
            if (Play(seed, LowHealth).health == 2) return seed;
        ADD_FAILURE() << "no seed loads a live shell first";
        return 1;
    }

    eng::LogCapture log;
};

TEST_F(RewardCommandsTest, ABadRewardNumberIsRefusedWithItsLine) {
    for (const char* bad : {"choose-reward", "choose-reward 0", "choose-reward 4", "choose-reward two", "choose-reward 1 2"}) {
        std::string error;
        EXPECT_FALSE(ParsePlayScript(std::string("idle\n") + bad + "\n", "s.txt", error)) << bad;
        EXPECT_EQ(error.rfind("s.txt:2: ", 0), 0u) << error;
    }
    std::string error;
    const auto script = ParsePlayScript("reward-button\nchoose-reward 3\ncancel-reward\n", "s.txt", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ((*script)[1].slot, 3);
    EXPECT_EQ((*script)[1].Text(), "choose-reward 3");
}

TEST_F(RewardCommandsTest, AtFullHealthThePressIsRefusedNamingWhy) {
    const RunSummary run = Play(1, "idle\nreward-button\n");
    EXPECT_EQ(run.result, "refused");
    EXPECT_EQ(run.refusedLine, 2);
    EXPECT_NE(run.note.find("2 health or less; the player has 3"), std::string::npos) << run.note;
    const RunSummary closed = Play(1, "idle\ncancel-reward\n");
    EXPECT_EQ(closed.result, "refused");
    EXPECT_NE(closed.note.find("the reward panel is not open"), std::string::npos) << closed.note;
}

TEST_F(RewardCommandsTest, CancelThenChooseAndTheButtonIsSpent) {
    const std::uint64_t seed = LowHealthSeed();
    const std::string pressed = std::string(LowHealth) + "reward-button\ncancel-reward\nreward-button\nchoose-reward 1\nwait 1\n";
    const RunSummary chosen = Play(seed, pressed);
    EXPECT_EQ(chosen.result, "stopped") << chosen.note;  // the script ran to its end
    const RunSummary again = Play(seed, pressed + RewardCall + "reward-button\n");
    EXPECT_EQ(again.result, "refused");
    EXPECT_EQ(again.refusedLine, 21);
    EXPECT_NE(again.note.find("used for good"), std::string::npos) << again.note;
    // A slot the panel does not offer, once the choice has closed it.
    const RunSummary late = Play(seed, pressed + "choose-reward 2\n");
    EXPECT_NE(late.note.find("the reward panel is not open"), std::string::npos) << late.note;
}

TEST_F(RewardCommandsTest, EachOfTheThreeRewardsCanBeChosen) {
    const std::uint64_t seed = LowHealthSeed();
    // The offer is the same for a seed: each slot selects its own reward.
    std::set<std::string> selected;
    for (int slot = 1; slot <= 3; ++slot) {
        std::FILE* trace = std::tmpfile();
        const RunSummary run =
            Play(seed, std::string(LowHealth) + "reward-button\nchoose-reward " + std::to_string(slot) + "\nwait 1\n", trace);
        EXPECT_EQ(run.result, "stopped") << run.note;
        std::rewind(trace);
        std::string text;
        for (int c; (c = std::fgetc(trace)) != EOF;) text += static_cast<char>(c);
        std::fclose(trace);
        const auto at = text.find("\"type\":\"RoguelikeRewardSelectedEvent\"");
        ASSERT_NE(at, std::string::npos) << slot;
        const std::string line = text.substr(at, text.find('\n', at) - at);
        EXPECT_NE(line.find("\"RewardIndex\":" + std::to_string(slot - 1)), std::string::npos) << line;
        selected.insert(line.substr(0, line.find("\"RewardIndex\"")));
    }
    EXPECT_EQ(selected.size(), 3u);
}

}  // namespace
