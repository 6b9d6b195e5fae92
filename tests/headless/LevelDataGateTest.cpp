/*
 * Checks that level data without a live shell in level one keeps the game from starting, on the
 * start screen as well as in headless runs. BrokenData swaps the data folder for the length of a
 * test, so it has to be built before the scene boots or a run begins. The same bad JSON drives two
 * tests: one reads the notice, the buttons and the error log after boot, the other the exit code
 * and the captured output. A third test boots the normal data and expects the notice to exist but
 * stay hidden.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "bus/GameEventBus.h"
#include "data/DataFiles.h"
#include "EngineTest.h"
#include "EventLog.h"
#include "flow/GameFlowController.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

namespace fs = std::filesystem;

// The game's own data folder with the shell sets replaced, for one test.
class BrokenData {
public:
    // The old folder is saved before the switch, because the body still copies from it and the
    // destructor returns to it.
    explicit BrokenData(const std::string& shells) : previous_(DataFiles::Directory()) {
        // The running test's name is part of the path, so differently named tests do not share a
        // folder.
        path_ = fs::path(::testing::TempDir()) / ("shellgame-broken-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(path_);
        fs::create_directories(path_);
        fs::copy_file(fs::path(previous_) / "LevelRewardConfig.json", path_ / "LevelRewardConfig.json");
        // The temporary stream closes at the end of this statement, so the file is completely
        // written before the directory is switched.
        std::ofstream(path_ / "LevelBulletSpawnConfig.json") << shells;
        DataFiles::SetDirectory(path_.string());
    }
    ~BrokenData() {
        DataFiles::SetDirectory(previous_);
        // With an error_code a failed removal is reported instead of thrown; an exception leaving
        // a destructor would end the process.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }

private:
    std::string previous_;
    fs::path path_;
};

const std::string BlanksOnLevelOne =
    R"({"levelBulletCombinations": [{"level": 1, "bulletCombinations": [{"bulletEntries": [{"bulletTemplate": "BlankShell", "shellKind": "Blank", "count": 3}]}]}]})";
const std::string Problem =
    "Level data file 'LevelBulletSpawnConfig.json': level 1 has no combination with a live shell; the run cannot be played, so "
    "the game does not start.";

class LevelDataGateTest : public EngineTest {};

}  // namespace

TEST_F(LevelDataGateTest, TheStartScreenShowsWhyTheGameCannotStartAndDoesNotStartIt) {
    BrokenData data(BlanksOnLevelOne);
    EventLog events;
    TableScene::Register(engine);
    engine.Boot(TableScene::Name);
    Step();
    // Starts from whichever text comes first; if the loop finds no match, the assertion below
    // fails on the name.
    const auto* notice = eng::FindFirst<eng::Text>(true);
    for (eng::Text* text : eng::FindAll<eng::Text>(true))
        if (text->GetGameObject().GetName() == "LevelDataProblem") notice = text;
    ASSERT_EQ(notice->GetGameObject().GetName(), "LevelDataProblem");
    EXPECT_TRUE(notice->GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(notice->GetText(), "关卡数据有误：第1关的子弹里没有实弹，游戏无法开始。");
    EXPECT_EQ(log.Messages(eng::LogLevel::Error), std::vector<std::string>{Problem});
    GameFlowController* flow = eng::FindFirst<GameFlowController>();
    ASSERT_NE(flow, nullptr);
    EXPECT_FALSE(flow->startGameButton->IsInteractable());
    EXPECT_TRUE(flow->quitGameButton->IsInteractable());
    // Calls the flow directly, past the disabled button, to show that the refusal does not rest on
    // the button alone.
    flow->BeginGameFromStartScreen();
    StepSeconds(5.0f);
    EXPECT_EQ(events.Count("GameFlowStartedEvent"), 0);
    EXPECT_EQ(events.Count("ReloadStartedEvent"), 0);
    EXPECT_TRUE(notice->GetGameObject().ActiveInHierarchy());
}

TEST_F(LevelDataGateTest, WithPlayableDataTheNoticeStaysHidden) {
    TableScene::Register(engine);
    engine.Boot(TableScene::Name);
    Step();
    // Counting the notices keeps the loop from passing merely because no text has that name.
    int notices = 0;
    for (eng::Text* text : eng::FindAll<eng::Text>(true)) {
        if (text->GetGameObject().GetName() != "LevelDataProblem") continue;
        ++notices;
        EXPECT_FALSE(text->GetGameObject().ActiveInHierarchy());
    }
    EXPECT_EQ(notices, 1);
    EXPECT_TRUE(eng::FindFirst<GameFlowController>()->startGameButton->IsInteractable());
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

TEST_F(LevelDataGateTest, HeadlessRunsOfUnplayableDataStopAtOnceAndTheCommandFails) {
    BrokenData data(BlanksOnLevelOne);
    HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
    // Asking for one run or for three must give the same failure and the same exit code.
    for (int runs : {1, 3}) {
        SCOPED_TRACE(runs);
        GameOptions options;
        options.headless = true;
        options.autoplay = GameOptions::Autoplay::Smart;
        options.runs = runs;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadless(options, game), 1);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find("\"result\":\"stopped\",\"levelsCompleted\":0"), std::string::npos) << out;
        EXPECT_NE(out.find("\"frames\":1,"), std::string::npos) << out;  // nothing was played
        EXPECT_NE(err.find("shellgame: the run with seed 1 stopped without ending: " + Problem), std::string::npos) << err;
    }
    eng::Log::SetMinimumLevel(eng::LogLevel::Info);
}
