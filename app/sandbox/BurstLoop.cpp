/*
 * Adds up game time and fires burst n once firstDelay + n * interval is reached, at 0.5, 3.5 and
 * 6.5 seconds by default, so late frames do not shift the later bursts.
 */
#include "sandbox/BurstLoop.h"

#include "audio/AudioSource.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/ParticleSystem.h"

void BurstLoop::Update() {
    time_ += eng::Time::DeltaTime();
    const float due = firstDelay + interval * static_cast<float>(bursts_);
    // At most one burst goes off per update.
    if (time_ < due || interval <= 0.0f) return;
    ++bursts_;
    if (auto* particles = GetGameObject().GetComponentInChildren<eng::ParticleSystem>(true)) particles->Play(true);
    auto* source = GetGameObject().GetComponent<eng::AudioSource>();
    if (source && sound) source->PlayOneShot(sound.Get(), volume);
}
