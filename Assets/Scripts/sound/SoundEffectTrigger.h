#pragma once
#include <string>

#include "audio/AudioClip.h"
#include "core/GameObject.h"

// Plays one configured sound through the sound manager when scene data calls it (a button's
// click, for example).
class SoundEffectTrigger : public eng::ComponentBase<SoundEffectTrigger> {
public:
    std::string soundId;
    eng::Ref<eng::AudioClip> clip;  // played directly; takes precedence over soundId
    float volumeScale = 1.0f;
    bool playAtTransformPosition = false;
    bool spatialClip = false;

    void Play();
    // Plays that id instead; the clip is ignored.
    void Play(const std::string& overrideSoundId);

private:
    bool HasManager() const;
    void PlaySoundId(const std::string& id);
};
