#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioClip.h"
#include "core/Engine.h"

namespace eng {

class AudioListener;
class AudioSource;

// Decides what plays: the voices of every audio source (its clip and its one-shots), advanced on
// real time at the start of each frame (a voice ends when its clip has played for
// AudioClip::PlayDuration(pitch); a looping clip wraps), and handed to the backend after the
// frame's updates. Without a backend of its own it uses the headless one.
class AudioMixer : public EngineSystem {
public:
    AudioMixer();
    ~AudioMixer() override;

    static AudioMixer& Get() { return Engine::Current().GetSystem<AudioMixer>(); }

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& Backend() { return *backend_; }

    void Play(AudioSource& source);
    void PlayOneShot(AudioSource& source, AudioClip& clip, float volumeScale);
    void Stop(AudioSource& source);
    bool IsPlaying(const AudioSource& source) const;
    double PlaybackTime(const AudioSource& source) const;
    int ActiveVoiceCount() const { return static_cast<int>(voices_.size()); }

    void Register(AudioListener* listener);
    void Unregister(AudioListener* listener);

    void BeforeFrame() override;
    void AfterLateUpdate() override;

private:
    struct Voice {
        std::uint32_t id = 0;
        Ref<AudioSource> source;
        Ref<AudioClip> clip;
        double position = 0.0;  // seconds of clip played
        float volumeScale = 1.0f;
        bool oneShot = false;
    };
    void Start(AudioSource& source, AudioClip& clip, float volumeScale, bool oneShot);
    void EndVoice(std::size_t index);
    static AudioVoiceParams ParamsOf(const Voice& voice);

    std::unique_ptr<AudioBackend> backend_;
    std::vector<Voice> voices_;
    std::vector<AudioListener*> listeners_;
    std::uint32_t nextVoiceId_ = 1;
};

}  // namespace eng
