#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// What the shellgame executable was asked to do.
struct GameOptions {
    enum class Autoplay { None, Random, Smart };
    // Far beyond any real use; they keep the counts well inside an int.
    static constexpr int MaxRuns = 100'000;
    static constexpr int MaxFrames = 100'000;
    static constexpr int MaxBenchFrames = 1'000'000;
    enum class Quality { Auto, Low, High };  // the renderer's tier; Auto lets it choose by the GPU

    bool headless = false;
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::string tracePath;
    std::string statsPath;  // the balance table of the runs as JSON
    std::string uiTracePath;
    std::string scriptPath;
    Autoplay autoplay = Autoplay::None;
    int runs = 1;
    std::string screenshotPath;
    int frames = 0;       // with --screenshot: frames to render first
    int benchFrames = 0;  // frames to time for --bench-frames
    bool sandbox = false; // the renderer's sandbox scene instead of the table
    std::string dataPath; // the level data folder, when not the one found beside the executable
    bool tutorial = true; // --no-tutorial: the telephone's lessons stay silent
    Quality quality = Quality::Auto;
    bool help = false;
};

// Parses the arguments after the program name. On a bad argument returns nothing and sets `error`
// to a sentence naming it.
std::optional<GameOptions> ParseCommandLine(const std::vector<std::string>& args, std::string& error);

const char* CommandLineUsage();
