#pragma once
#include "audio/AudioClip.h"
#include "core/Component.h"

// Fires the particle systems at and below its object every `interval` seconds of game time, with
// a sound from the object's audio source.
class BurstLoop final : public eng::ComponentBase<BurstLoop> {
public:
    float interval = 3.0f;
    float firstDelay = 0.5f;
    eng::Ref<eng::AudioClip> sound;
    float volume = 0.6f;

    int BurstCount() const { return bursts_; }

protected:
    void Update() override;

private:
    float time_ = 0.0f;
    int bursts_ = 0;
};
