/*
 * Loads a script and steps through it across frames: Advance remembers its place and any pending
 * wait or idle, so each call resumes where the last one stopped, until the end or a refusal.
 */
#include "ScriptRunner.h"

#include "PlayerSeat.h"
#include "core/Files.h"

std::optional<std::vector<PlayCommand>> ScriptRunner::Load(const std::string& path, std::string& error) {
    std::string text, reason;
    if (!eng::Files::TryRead(path, text, reason)) {
        error = "cannot read '" + path + "': " + reason;
        return std::nullopt;
    }
    return ParsePlayScript(text, path, error);
}

ScriptRunner::Progress ScriptRunner::Advance(double now, const PlayerSeat& seat, const Perform& perform) {
    if (refused_) return Progress::Refused;
    for (;;) {
        // The small slack ends a wait on a frame that falls a rounding error short of it.
        if (waitUntil_ >= 0.0 && now + 1e-6 < waitUntil_) return Progress::Playing;
        waitUntil_ = -1.0;
        if (idling_ && !seat.MayAct()) return Progress::Playing;
        idling_ = false;
        if (next_ >= script_.size()) return Progress::Ended;
        const PlayCommand& command = script_[next_++];
        switch (command.kind) {
            case PlayCommand::Kind::Wait: waitUntil_ = now + command.seconds; break;
            case PlayCommand::Kind::Idle: idling_ = true; break;
            default:
                if (HandsResult done = perform(command); !done.Done()) {
                    refused_ = &command;
                    refusal_ = std::move(done.refusal);
                    return Progress::Refused;
                }
                // One performed command per call: a frame passes before the next, while waits and
                // idles loop on.
                return Progress::Playing;
        }
    }
}
