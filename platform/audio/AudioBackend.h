#pragma once
#include <cstdint>

#include "core/Math.h"

namespace eng {

class AudioClip;

// How one voice should sound this frame.
struct AudioVoiceParams {
    float gain = 1.0f;          // source volume times the one-shot scale; 0 when muted
    float pitch = 1.0f;         // as set on the source (0 plays unpitched, negative plays reversed)
    float spatialBlend = 0.0f;  // 0 plain stereo, 1 fully positioned in the world
    Vec3 position{0.0f};
    float minDistance = 1.0f;  // full volume up to here, then logarithmic roll-off
    float maxDistance = 500.0f;
    bool loop = false;
};

struct AudioListenerPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

// What makes the sound: the mixer decides what plays and for how long, and tells a backend.
// The headless backend only keeps the voices; the desktop one feeds the sound card.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `startSeconds` into the clip. A backend copies what it needs from the clip here: the
    // clip may be destroyed while the voice plays (the mixer then stops the voice next frame).
    virtual void StartVoice(std::uint32_t voice, const AudioClip& clip, double startSeconds,
                            const AudioVoiceParams& params) = 0;
    virtual void UpdateVoice(std::uint32_t voice, const AudioVoiceParams& params) = 0;
    virtual void StopVoice(std::uint32_t voice) = 0;
    virtual void SetListener(const AudioListenerPose& pose) = 0;
};

}  // namespace eng
