/*
 * Keeps one music player through the static instance, which Awake claims and OnDestroy releases,
 * and drives a single AudioSource on its own object. A game start leads to Play, which first
 * copies the public settings to the source, so changes made to those fields since the last
 * configuration take effect there.
 */
#include "sound/BackgroundMusicPlayer.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"

BackgroundMusicPlayer* BackgroundMusicPlayer::instance = nullptr;

void BackgroundMusicPlayer::Awake() {
    if (instance && instance != this) {
        // Only the component goes: the object may carry other things of the scene.
        eng::Destroy(this);
        return;
    }
    instance = this;
    if (persistAcrossScenes) eng::DontDestroyOnLoad(&GetGameObject());
    ConfigureAudioSource();
}

void BackgroundMusicPlayer::OnEnable() {
    // A duplicate waits for its removal without reacting to the game start.
    if (instance != this) return;
    gameFlowStartedSubscription = GameEventBus::Subscribe(this, &BackgroundMusicPlayer::HandleGameFlowStarted);
}

void BackgroundMusicPlayer::OnDisable() { gameFlowStartedSubscription.Dispose(); }

void BackgroundMusicPlayer::OnDestroy() {
    // Only the owner clears the pointer; otherwise a removed duplicate would unregister the player
    // still in use.
    if (instance == this) instance = nullptr;
}

void BackgroundMusicPlayer::HandleGameFlowStarted(const GameFlowStartedEvent&) {
    if (playOnGameStart) Play();
}

void BackgroundMusicPlayer::ConfigureAudioSource() {
    if (!audioSource) audioSource = GetComponent<eng::AudioSource>();
    // From here on audioSource is set, which lets Play use it without a null check.
    if (!audioSource) audioSource = GetGameObject().AddComponent<eng::AudioSource>();
    eng::AudioSource& source = *audioSource;
    if (musicClip) source.clip = musicClip;
    source.playOnAwake = false;
    source.loop = loop;
    source.volume = volume;
    source.spatialBlend = 0.0f;
}

void BackgroundMusicPlayer::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (audioSource) audioSource->volume = volume;
}

void BackgroundMusicPlayer::Play() {
    ConfigureAudioSource();
    // Checks the source's clip, not musicClip, so a clip set directly on the AudioSource is enough
    // to play.
    if (!audioSource->clip) {
        eng::Log::Warning("BackgroundMusicPlayer has no music clip assigned.", this);
        return;
    }
    if (!audioSource->IsPlaying()) audioSource->Play();
}

void BackgroundMusicPlayer::Stop() {
    if (audioSource) audioSource->Stop();
}

void BackgroundMusicPlayer::SetMusicClip(eng::AudioClip* clip, bool playImmediately) {
    musicClip = clip;
    ConfigureAudioSource();
    if (playImmediately) Play();
}
