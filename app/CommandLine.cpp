#include "CommandLine.h"

#include <cerrno>
#include <cstdlib>

namespace {

bool ParseCount(const std::string& text, long long min, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min) return false;
    value = v;
    return true;
}

}  // namespace

const char* CommandLineUsage() {
    return "usage: shellgame [--headless] [--seed N] [--trace FILE] [--script FILE]\n"
           "                 [--autoplay random|smart] [--runs N] [--stats FILE]\n"
           "                 [--screenshot FILE --frames N] [--bench-frames N] [--sandbox]\n";
}

std::optional<GameOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    GameOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto count = [&](long long min, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseCount(text, min, out)) {
                error = "option " + arg + " needs a whole number of at least " + std::to_string(min) + ", not '" + text + "'";
                return false;
            }
            return true;
        };
        long long n = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--seed") {
            if (!count(0, n)) return std::nullopt;
            options.seed = static_cast<std::uint64_t>(n);
            options.seedGiven = true;
        } else if (arg == "--trace") {
            if (!value(options.tracePath)) return std::nullopt;
        } else if (arg == "--stats") {
            if (!value(options.statsPath)) return std::nullopt;
        } else if (arg == "--script") {
            if (!value(options.scriptPath)) return std::nullopt;
        } else if (arg == "--autoplay") {
            std::string policy;
            if (!value(policy)) return std::nullopt;
            if (policy == "random") {
                options.autoplay = GameOptions::Autoplay::Random;
            } else if (policy == "smart") {
                options.autoplay = GameOptions::Autoplay::Smart;
            } else {
                error = "option --autoplay takes 'random' or 'smart', not '" + policy + "'";
                return std::nullopt;
            }
        } else if (arg == "--runs") {
            if (!count(1, n)) return std::nullopt;
            options.runs = static_cast<int>(n);
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath)) return std::nullopt;
        } else if (arg == "--frames") {
            if (!count(1, n)) return std::nullopt;
            options.frames = static_cast<int>(n);
        } else if (arg == "--sandbox") {
            options.sandbox = true;
        } else if (arg == "--bench-frames") {
            if (!count(1, n)) return std::nullopt;
            options.benchFrames = static_cast<int>(n);
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    if (!options.scriptPath.empty() && options.autoplay != GameOptions::Autoplay::None) {
        error = "--script and --autoplay cannot be used together";
        return std::nullopt;
    }
    if (options.runs > 1 && !options.scriptPath.empty()) {
        error = "--runs plays by itself; it cannot follow a --script";
        return std::nullopt;
    }
    if (options.runs > 1 && !options.tracePath.empty()) {
        error = "--trace records one run; it cannot be combined with --runs";
        return std::nullopt;
    }
    if (options.frames > 0 && options.screenshotPath.empty()) {
        error = "--frames goes with --screenshot";
        return std::nullopt;
    }
    const bool windowOnly = !options.screenshotPath.empty() || options.benchFrames > 0 || options.sandbox;
    if (windowOnly && options.headless) {
        error = "--screenshot, --bench-frames and --sandbox need the window; drop --headless";
        return std::nullopt;
    }
    const bool headlessOnly = !options.tracePath.empty() || !options.scriptPath.empty() || !options.statsPath.empty() ||
                              options.autoplay != GameOptions::Autoplay::None || options.runs > 1;
    if (headlessOnly && !options.headless) {
        error = "--trace, --script, --autoplay, --runs and --stats need --headless";
        return std::nullopt;
    }
    return options;
}
