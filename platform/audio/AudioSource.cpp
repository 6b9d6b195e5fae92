/*
 * Checks requests and forwards them to the mixer, which holds all playback state, so IsPlaying and
 * Time are looked up there on each call. Starting needs an active, enabled source; stopping and
 * querying do not. PlayClipAtPoint builds a temporary object whose flag tells the mixer to destroy
 * it once its last voice ends.
 */
#include "audio/AudioSource.h"

#include "audio/AudioMixer.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace eng {

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play audio source '" + GetName() + "': it is not active and enabled.", this);
        return;
    }
    AudioMixer::Get().Play(*this);
}

void AudioSource::Stop() { AudioMixer::Get().Stop(*this); }

bool AudioSource::IsPlaying() const { return AudioMixer::Get().IsPlaying(*this); }

float AudioSource::Time() const { return static_cast<float>(AudioMixer::Get().PlaybackTime(*this)); }

void AudioSource::PlayOneShot(AudioClip* oneShot, float volumeScale) {
    if (!oneShot) {
        Log::Warning("Audio source '" + GetName() + "' was asked to play a one-shot without a clip.", this);
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("Cannot play audio source '" + GetName() + "': it is not active and enabled.", this);
        return;
    }
    AudioMixer::Get().PlayOneShot(*this, *oneShot, volumeScale);
}

void AudioSource::PlayClipAtPoint(AudioClip* clip, Vec3 position, float volume) {
    if (!clip) {
        Log::Warning("Cannot play a one-shot sound at a point without a clip.");
        return;
    }
    GameObject* go = CreateGameObject("One shot audio");
    go->GetTransform().SetPosition(position);
    AudioSource* source = go->AddComponent<AudioSource>();
    source->clip = clip;
    source->volume = volume;
    source->spatialBlend = 1.0f;
    source->destroyObjectWhenFinished_ = true;
    // Comes after the fields are set, because the mixer hands gain and position to the backend
    // during this call.
    source->Play();
    if (!source->IsPlaying()) Destroy(go);  // an empty clip never ends a voice
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

// Ends one-shots as well as the clip, since Stop covers every voice of the source.
void AudioSource::OnDisable() { Stop(); }

}  // namespace eng
