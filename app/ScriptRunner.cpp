#include "ScriptRunner.h"

#include "PlayerSeat.h"
#include "core/Files.h"
#include "core/Log.h"

std::optional<std::vector<PlayCommand>> ScriptRunner::Load(const std::string& path, std::string& error) {
    std::string text, reason;
    if (!eng::Files::TryRead(path, text, reason)) {
        error = "cannot read '" + path + "': " + reason;
        return std::nullopt;
    }
    return ParsePlayScript(text, path, error);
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
            case PlayCommand::Kind::Reload:
            case PlayCommand::Kind::ShootSelf:
            case PlayCommand::Kind::ShootEnemy: PlayerSeat::Press(command.kind); return true;
            default:
                // The window keeps the real mouse; the hands that click items and panels are headless.
                eng::Log::Warning("The window plays only reload, shoot, wait and idle; '" + command.Text() + "' is skipped.");
                return true;
        }
    }
}
