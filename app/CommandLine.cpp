/*
 * Turns the program's arguments into a GameOptions, or into one sentence saying what is wrong. The
 * loop first reads the options one by one, with two small helpers fetching and checking the values
 * that follow them. Once all are read, a chain of checks refuses options that do not go together,
 * which is why their order on the command line does not matter. The first problem found ends the
 * parse, and an option given twice keeps its last value.
 */
#include "CommandLine.h"

#include "core/Text.h"

#include <climits>
#include <cstdint>

namespace {

// Digits only, no sign or spaces, within min..max.
bool ParseCount(const std::string& text, std::uint64_t min, std::uint64_t max, std::uint64_t& value) {
    // An empty text would otherwise pass the loop and count as 0.
    if (text.empty()) return false;
    std::uint64_t v = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tests for overflow before it can happen. The largest value ends in 5: with every digit
        // but the last read, a final 5 still passes, while a 6 lowers the limit by one and is
        // refused.
        if (v > (UINT64_MAX - digit) / 10) return false;
        v = v * 10 + digit;
    }
    if (v < min || v > max) return false;
    // Written only on success, so a refused text leaves the caller's number as it was.
    value = v;
    return true;
}

}  // namespace

const char* CommandLineUsage() {
    return "usage: shellgame [--headless] [--seed N] [--trace FILE] [--ui-trace FILE] [--script FILE]\n"
           "                 [--autoplay random|smart] [--runs N] [--stats FILE] [--no-tutorial]\n"
           "                 [--screenshot FILE --frames N] [--bench-frames N] [--sandbox] [--quality low|high]\n"
           "                 [--data DIR]   (the level data folder; Assets/Data beside the game by default)\n";
}

std::optional<GameOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error) {
    GameOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument as the value and moves `i` on, so the loop does not read it
        // again as an option. A next argument starting with "--" counts as a missing value:
        // "--trace --headless" is reported as --trace without one. `arg` still refers to the
        // option after the step, so later messages name it correctly.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
                error = "option " + arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Builds on `value`, which sets its own error when nothing follows; this one adds the
        // message for a bad or out-of-range number.
        auto count = [&](std::uint64_t min, std::uint64_t max, std::uint64_t& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseCount(text, min, max, out)) {
                error = "option " + arg + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                        ", not '" + eng::PrintablePrefix(text) + "'";
                return false;
            }
            return true;
        };
        std::uint64_t n = 0;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--help" || arg == "-h") {
            // Only sets the flag. Parsing goes on, so a bad argument after it still fails.
            options.help = true;
        } else if (arg == "--seed") {
            if (!count(0, UINT64_MAX, n)) return std::nullopt;
            options.seed = n;
            // Tells an explicit --seed 1 from the default seed, which is also 1.
            options.seedGiven = true;
        } else if (arg == "--trace") {
            if (!value(options.tracePath)) return std::nullopt;
        } else if (arg == "--stats") {
            if (!value(options.statsPath)) return std::nullopt;
        } else if (arg == "--ui-trace") {
            if (!value(options.uiTracePath)) return std::nullopt;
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
                error = "option --autoplay takes 'random' or 'smart', not '" + eng::PrintablePrefix(policy) + "'";
                return std::nullopt;
            }
        } else if (arg == "--runs") {
            if (!count(1, GameOptions::MaxRuns, n)) return std::nullopt;
            // The cast cannot overflow, because `count` has already held the number to MaxRuns.
            options.runs = static_cast<int>(n);
        } else if (arg == "--screenshot") {
            if (!value(options.screenshotPath)) return std::nullopt;
        } else if (arg == "--frames") {
            if (!count(1, GameOptions::MaxFrames, n)) return std::nullopt;
            options.frames = static_cast<int>(n);
        } else if (arg == "--no-tutorial") {
            options.tutorial = false;
        } else if (arg == "--sandbox") {
            options.sandbox = true;
        } else if (arg == "--quality") {
            std::string tier;
            if (!value(tier)) return std::nullopt;
            if (tier == "low") {
                options.quality = GameOptions::Quality::Low;
            } else if (tier == "high") {
                options.quality = GameOptions::Quality::High;
            } else {
                error = "option --quality takes 'low' or 'high', not '" + tier + "'";
                return std::nullopt;
            }
        } else if (arg == "--bench-frames") {
            if (!count(1, GameOptions::MaxBenchFrames, n)) return std::nullopt;
            options.benchFrames = static_cast<int>(n);
        } else if (arg == "--data") {
            if (!value(options.dataPath)) return std::nullopt;
        } else {
            // A stray word that no option took as its value ends up here too.
            error = "unknown option '" + eng::PrintablePrefix(arg) + "'";
            return std::nullopt;
        }
    }
    if (!options.scriptPath.empty() && options.autoplay != GameOptions::Autoplay::None) {
        error = "--script and --autoplay cannot be used together";
        return std::nullopt;
    }
    // One run is the default, so "--runs 1" looks the same as leaving it out and passes with a
    // script.
    if (options.runs > 1 && !options.scriptPath.empty()) {
        error = "--runs plays by itself; it cannot follow a --script";
        return std::nullopt;
    }
    if (options.runs > 1 && !options.tracePath.empty()) {
        error = "--trace records one run; it cannot be combined with --runs";
        return std::nullopt;
    }
    if (options.runs > 1 && !options.uiTracePath.empty()) {
        error = "--ui-trace records one run; it cannot be combined with --runs";
        return std::nullopt;
    }
    // Zero means --frames was not given, since `count` accepts nothing below 1.
    if (options.frames > 0 && options.screenshotPath.empty()) {
        error = "--frames goes with --screenshot";
        return std::nullopt;
    }
    // The reverse case, options that need --headless, is collected in `headlessOnly` further down.
    const bool windowOnly = !options.screenshotPath.empty() || options.benchFrames > 0 || options.sandbox;
    if (windowOnly && options.headless) {
        error = "--screenshot, --bench-frames and --sandbox need the window; drop --headless";
        return std::nullopt;
    }
    // Auto can only mean that --quality was not given; the parser accepts just low and high.
    if (options.quality != GameOptions::Quality::Auto && options.headless) {
        error = "--quality sets how the window draws; drop --headless";
        return std::nullopt;
    }
    const bool headlessOnly = !options.tracePath.empty() || !options.uiTracePath.empty() || !options.statsPath.empty() ||
                              options.runs > 1;
    if (headlessOnly && !options.headless) {
        error = "--trace, --ui-trace, --runs and --stats need --headless";
        return std::nullopt;
    }
    // A script or autoplay without --headless is allowed, as the window can show such a run. Only
    // timing it is refused.
    const bool played = !options.scriptPath.empty() || options.autoplay != GameOptions::Autoplay::None;
    if (played && options.benchFrames > 0) {
        error = "--bench-frames times the table as it stands; it cannot follow a --script or --autoplay";
        return std::nullopt;
    }
    // Kept apart from the script check below so that the message names the option that was given.
    if (options.autoplay != GameOptions::Autoplay::None && options.sandbox) {
        error = "--autoplay plays the table; the sandbox has no game to play";
        return std::nullopt;
    }
    if (!options.scriptPath.empty() && options.sandbox) {
        error = "--script plays the table; the sandbox has no game to play";
        return std::nullopt;
    }
    return options;
}
