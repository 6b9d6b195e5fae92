// shellgame: the game's executable. With --headless it runs the engine without a window;
// otherwise it opens the game window.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopGame.h"
#include "HeadlessCheck.h"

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
    if (options->headless) return RunHeadlessCheck();
    return RunDesktopGame(*options, start);
}
