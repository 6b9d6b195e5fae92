#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "PlayScript.h"
#include "PlayerHands.h"

class PlayerSeat;

// Plays a script's commands as the frames go by, headless or in the window: a wait lets game time
// pass, an idle waits until the player may act, any other command is handed to `perform` when its
// turn comes (the headless game's hands, or the window's buttons).
class ScriptRunner {
public:
    using Perform = std::function<HandsResult(const PlayCommand&)>;
    enum class Progress { Playing, Ended, Refused };

    explicit ScriptRunner(const std::vector<PlayCommand>& script) : script_(script) {}

    // Reads and parses a script file; nothing, with `error` set, when it cannot.
    static std::optional<std::vector<PlayCommand>> Load(const std::string& path, std::string& error);

    // Before a frame at game time `now`: plays every command due, up to one that needs frames to
    // pass. Ended once the script is over; Refused when a command could not be made (see
    // Refusal()), which ends it too.
    Progress Advance(double now, const PlayerSeat& seat, const Perform& perform);

    // The command that could not be made, and why.
    const PlayCommand* RefusedCommand() const { return refused_; }
    const std::string& Refusal() const { return refusal_; }

private:
    const std::vector<PlayCommand>& script_;
    std::size_t next_ = 0;
    double waitUntil_ = -1.0;
    bool idling_ = false;
    const PlayCommand* refused_ = nullptr;
    std::string refusal_;
};
