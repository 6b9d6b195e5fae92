#pragma once
#include "audio/AudioClip.h"
#include "core/Component.h"
#include "core/Math.h"

namespace eng {

// Plays a clip from its object's position. Playback runs on real time, so slowed game time does
// not slow sound. Deactivating the object (or disabling the source) stops it.
class AudioSource final : public ComponentBase<AudioSource> {
public:
    Ref<AudioClip> clip;
    float volume = 1.0f;        // 0..1 (clamped when used)
    float pitch = 1.0f;         // playback speed; see AudioClip::PlayDuration
    float spatialBlend = 0.0f;  // 0 plain, 1 fully spatial (0..1)
    bool loop = false;
    bool playOnAwake = true;  // plays `clip` whenever the source becomes active and enabled
    bool mute = false;
    float minDistance = 1.0f;
    float maxDistance = 500.0f;

    // Starts `clip` from its beginning (again, if it was playing). Not while inactive.
    void Play();
    // Stops the clip and every one-shot.
    void Stop();
    // True while the clip or any one-shot plays.
    bool IsPlaying() const;
    // Seconds into the clip (0 when it is not playing).
    float Time() const;
    // Plays another clip once over whatever plays, at volume * volumeScale; Stop ends it too.
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1.0f);

    // Plays a clip once at a world point, fully spatial, on an object of its own that goes away
    // when the clip ends.
    static void PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume = 1.0f);

    bool DestroysObjectWhenFinished() const { return destroyObjectWhenFinished_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool destroyObjectWhenFinished_ = false;
};

}  // namespace eng
