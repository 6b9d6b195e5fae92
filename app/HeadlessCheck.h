#pragma once

// Runs the engine without a window on the shotgun state and prints what was published, until
// the game flow can be played headless.
int RunHeadlessCheck();
