/*
 * Keeps a map from voice id to clip and parameters, which starting fills, updating refreshes and
 * stopping empties, with the last listener pose beside it. Callers can read back what they asked
 * for.
 */
#pragma once
#include <cstdint>
#include <unordered_map>

#include "audio/AudioBackend.h"

namespace eng {

// The backend without a sound card: remembers the voices it was given.
class HeadlessAudioBackend final : public AudioBackend {
public:
    struct Voice {
        // Not owned, and may dangle once the clip is destroyed, until the voice is stopped.
        const AudioClip* clip = nullptr;
        AudioVoiceParams params;
    };

    void StartVoice(std::uint32_t voice, const AudioClip& clip, double startSeconds, const AudioVoiceParams& params) override;
    void UpdateVoice(std::uint32_t voice, const AudioVoiceParams& params) override;
    void StopVoice(std::uint32_t voice) override { voices_.erase(voice); }
    void SetListener(const AudioListenerPose& pose) override { listener_ = pose; }

    const std::unordered_map<std::uint32_t, Voice>& Voices() const { return voices_; }
    int StartedVoiceCount() const { return started_; }
    const AudioListenerPose& Listener() const { return listener_; }

private:
    std::unordered_map<std::uint32_t, Voice> voices_;
    AudioListenerPose listener_;
    // Never goes down, so a voice started again counts again.
    int started_ = 0;
};

}  // namespace eng
