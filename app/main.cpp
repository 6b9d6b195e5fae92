// shellgame: the game. It opens the game window, or with --headless plays the real scene on
// simulated time without one.
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "DesktopGame.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "data/DataFiles.h"
#include "TableSceneTelephone.h"
#include "core/Engine.h"
#include "core/StartupTimeline.h"

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    std::string error;
    const std::optional<GameOptions> options = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::fprintf(stderr, "shellgame: %s\n%s", error.c_str(), CommandLineUsage());
        return 2;
    }
    if (!options->dataPath.empty()) {
        std::error_code notFound;
        if (!std::filesystem::is_directory(options->dataPath, notFound)) {
            std::fprintf(stderr, "shellgame: --data '%s' is not a folder\n", options->dataPath.c_str());
            return 2;
        }
        DataFiles::SetDirectory(options->dataPath);
    }
    TableScene::SetTutorialEnabled(options->tutorial);
    int status = 0;
    if (options->help) {
        std::fputs(CommandLineUsage(), stdout);
    } else if (options->headless) {
        HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
        status = RunHeadless(*options, game);
    } else {
        eng::StartupTimeline::Begin(start);
        status = RunDesktopGame(*options, start);
    }
    // What was printed must have arrived: a full disk or a closed pipe is a failure too.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "shellgame: cannot write the output: %s\n", std::strerror(errno));
        return 1;
    }
    return status;
}
