#pragma once
#include <chrono>

#include "CommandLine.h"

// The game in a window: plays until the window closes, or renders the frames for a screenshot,
// or times frames for --bench-frames. `processStart` is when the program started, for the
// time to the first presented frame. Returns the process exit status.
int RunDesktopGame(const GameOptions& options, std::chrono::steady_clock::time_point processStart);
