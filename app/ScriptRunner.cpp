#include "ScriptRunner.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "PlayerSeat.h"

std::optional<std::vector<PlayCommand>> ScriptRunner::Load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read '" + path + "': " + std::strerror(errno);
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParsePlayScript(text.str(), path, error);
}

bool ScriptRunner::Advance(double now, const PlayerSeat& seat) {
    for (;;) {
        if (waitUntil_ >= 0.0 && now + 1e-6 < waitUntil_) return true;
        waitUntil_ = -1.0;
        if (idling_ && !seat.MayAct()) return true;
        idling_ = false;
        if (next_ >= script_.size()) return false;
        const PlayCommand& command = script_[next_++];
        switch (command.kind) {
            case PlayCommand::Kind::Wait: waitUntil_ = now + command.seconds; break;
            case PlayCommand::Kind::Idle: idling_ = true; break;
            default: PlayerSeat::Press(command.kind); return true;
        }
    }
}
