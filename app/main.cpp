// shellgame: the game. It opens the game window, or with --headless plays the real scene on
// simulated time without one.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopGame.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "TableSceneTelephone.h"
#include "core/Engine.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const std::optional<GameOptions> options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "shellgame: %s\n%s", error.c_str(), CommandLineUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(CommandLineUsage(), stdout);
        return 0;
    }
    TableScene::SetTutorialEnabled(options->tutorial);
    if (options->headless) {
        HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
        return RunHeadless(*options, game);
    }
    return RunDesktopGame(*options, start);
}
