#pragma once
#include <optional>
#include <string>
#include <vector>

#include "PlayScript.h"

class PlayerSeat;

// Plays a script's commands as the frames go by, headless or in the window: a button is pressed
// when its turn comes, a wait lets game time pass, an idle waits until the player may act.
class ScriptRunner {
public:
    explicit ScriptRunner(const std::vector<PlayCommand>& script) : script_(script) {}

    // Reads and parses a script file; nothing, with `error` set, when it cannot.
    static std::optional<std::vector<PlayCommand>> Load(const std::string& path, std::string& error);

    // Before a frame at game time `now`: plays every command due, up to one that needs frames to
    // pass. False once the script is over.
    bool Advance(double now, const PlayerSeat& seat);

private:
    const std::vector<PlayCommand>& script_;
    std::size_t next_ = 0;
    double waitUntil_ = -1.0;
    bool idling_ = false;
};
