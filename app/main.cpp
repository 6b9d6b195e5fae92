// shellgame: the game. With --headless it plays the real scene on simulated time, without a window.
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "core/Engine.h"

int main(int argc, char** argv) {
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
    if (!options->headless) {
        std::fputs("shellgame: the window is not built yet; run with --headless\n", stderr);
        return 2;
    }
    HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
    return RunHeadless(*options, game);
}
