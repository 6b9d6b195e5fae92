/*
 * Plays a scripted game with a fixed seed, collects the UI trace it writes to a temporary file and
 * parses each line as one JSON object. The test walks those objects in order, checking their shape
 * first and then the history of two elements, the first shell's icon and the start screen's title.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "TableScene.h"
#include "bus/GameEventBus.h"
#include "../headless/TableGames.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace {

// The UI trace of a short scripted run, one parsed line each.
std::vector<nlohmann::json> UiTraceOf(const std::string& scriptText) {
    std::string error;
    auto script = ParsePlayScript(scriptText, "test", error);
    EXPECT_TRUE(script) << error;
    std::FILE* file = std::tmpfile();
    HeadlessGame game = TableGame(false);  // the tutorial's calls would hold the table
    game.SetUiTrace(file);
    game.Play(3, &*script, GameOptions::Autoplay::None, nullptr);
    // The game wrote through this same handle, so the position must go back to the start before
    // reading.
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

class UiTraceTest : public ::testing::Test {
protected:
    UiTraceTest() { GameEventBus::Clear(); }
    ~UiTraceTest() override {
        GameEventBus::Clear();
        eng::Log::SetMinimumLevel(eng::LogLevel::Info);
    }
    eng::LogCapture log;
};

TEST_F(UiTraceTest, EveryChangeOfWhatTheScreensShowIsOneLine) {
    const std::vector<nlohmann::json> lines = UiTraceOf("idle\nreload\nidle\nshoot-self\nidle\n");
    ASSERT_FALSE(lines.empty());
    std::vector<std::string> firstShell;  // what the first shell's icon showed, in order
    long long lastFrame = 0;
    for (const nlohmann::json& line : lines) {
        for (const char* key : {"frame", "time", "path", "alpha", "visible"}) ASSERT_TRUE(line.contains(key)) << line.dump();
        // Exactly one of the two keys must be present; both or neither makes the sides equal and
        // fails.
        ASSERT_NE(line.contains("text"), line.contains("picture")) << line.dump();
        // Several changes may share a frame, so equal numbers pass and only a step backwards
        // fails.
        EXPECT_GE(line["frame"].get<long long>(), lastFrame);
        lastFrame = line["frame"].get<long long>();
        if (line["path"] == "StateCanvas/ShellInfo/Icons/Shell1")
            firstShell.push_back(line["picture"].get<std::string>() + (line["visible"].get<bool>() ? " shown " : " hidden ") +
                                 line["alpha"].dump());
    }
    // A repeated line for an unchanged icon would make a fourth entry. Stopping here also keeps
    // the indexing below in range.
    ASSERT_EQ(firstShell.size(), 3u);
    EXPECT_EQ(firstShell[0], "ShellUnknown hidden 1");
    EXPECT_EQ(firstShell[1], "ShellUnknown shown 1");
    EXPECT_TRUE(firstShell[2] == "ShellLive shown 0.45" || firstShell[2] == "ShellBlank shown 0.45") << firstShell[2];
    // The start screen's title goes when the game starts, and its text is what it showed.
    bool titleGone = false;
    // The path is compared first, so the text is looked up only on the title's lines; picture
    // lines lack that key, which a const lookup requires.
    for (const nlohmann::json& line : lines)
        titleGone |= line["path"] == "Canvas/StartScreen/Title" && line["text"] == "最后一局" && !line["visible"].get<bool>();
    EXPECT_TRUE(titleGone);
}

}  // namespace
