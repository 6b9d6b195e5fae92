#pragma once

#include "bus/GameEvents.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/GameObject.h"

// Plays one looping, plain (non-spatial) music track. It starts with the first game and keeps
// playing across scene reloads, so a restarted run does not restart the music.
class BackgroundMusicPlayer : public eng::ComponentBase<BackgroundMusicPlayer> {
public:
    eng::Ref<eng::AudioClip> musicClip;
    float volume = 0.35f;  // 0..1
    bool playOnGameStart = true;
    bool loop = true;
    bool persistAcrossScenes = true;

    // The one live player, or null.
    static BackgroundMusicPlayer* Instance() { return instance; }

    float Volume() const { return volume; }
    // Clamped to 0..1 and applied to the playing track at once.
    void SetVolume(float value);

    // Starts the track unless it already plays (a running track is never restarted).
    void Play();
    void Stop();
    // A missing clip leaves the source's current clip in place.
    void SetMusicClip(eng::AudioClip* clip, bool playImmediately);

    void HandleGameFlowStarted(const GameFlowStartedEvent&);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ConfigureAudioSource();

    eng::Ref<eng::AudioSource> audioSource;
    EventSubscription gameFlowStartedSubscription;

    static BackgroundMusicPlayer* instance;
};
