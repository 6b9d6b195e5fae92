#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "audio/AudioBackend.h"
#include "audio/AudioClip.h"
#include "core/Object.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace eng {

// Plays the mixer's voices on the sound card through OpenAL Soft. A voice with a spatial blend of
// at least one half is placed in the world (inverse-distance roll-off from its minimum to its
// maximum distance) around the listener; the others play as plain sound. OpenAL's space is
// right-handed, so z is mirrored on the way in. Each clip becomes one OpenAL buffer, shared by
// every voice that plays it and freed once the clip is gone and nothing plays it.
class OpenAlBackend final : public AudioBackend {
public:
    // Null, with `error` naming the cause, when no sound device can be opened.
    static std::unique_ptr<OpenAlBackend> Open(std::string& error);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    void StartVoice(std::uint32_t voice, const AudioClip& clip, double startSeconds, const AudioVoiceParams& params) override;
    void UpdateVoice(std::uint32_t voice, const AudioVoiceParams& params) override;
    void StopVoice(std::uint32_t voice) override;
    void SetListener(const AudioListenerPose& pose) override;

    // Holds every voice where it is (the window lost focus) and lets them go on again.
    void SetPaused(bool paused);
    bool IsPaused() const { return paused_; }
    int VoiceCount() const { return static_cast<int>(voices_.size()); }
    // A worker renders the clips ahead (SynthPrefetch): voices wait for it instead of rendering.
    void SetClipsRenderedAhead(bool ahead) { clipsRenderedAhead_ = ahead; }

private:
    struct ClipBuffer {
        Ref<AudioClip> clip;
        unsigned forward = 0;
        unsigned reversed = 0;  // made when a negative pitch first asks for it
        int users = 0;
    };
    struct Voice {
        std::uint32_t id = 0;
        unsigned source = 0;
        LifeToken* clip = nullptr;
    };
    // A voice whose clip is still being synthesized: it starts, as far in as it should be by
    // then, once the samples are there.
    struct PendingVoice {
        std::uint32_t id = 0;
        Ref<AudioClip> clip;
        double startSeconds = 0.0;
        double requestedAt = 0.0;  // steady clock seconds
        AudioVoiceParams params;
    };

    OpenAlBackend(ALCdevice_struct* device, ALCcontext_struct* context) : device_(device), context_(context) {}
    unsigned Buffer(ClipBuffer& entry, bool reversed);
    Voice* Find(std::uint32_t voice);
    void Begin(std::uint32_t voice, const AudioClip& clip, double startSeconds, const AudioVoiceParams& params);
    // Starts pending voices whose samples are ready. Without a worker it renders at most one
    // missing clip a frame itself.
    void StartReadyVoices();
    void Apply(unsigned source, const AudioVoiceParams& params);
    void ReportErrors(const char* stage);

    ALCdevice_struct* device_;
    ALCcontext_struct* context_;
    std::vector<Voice> voices_;
    std::vector<PendingVoice> pending_;
    std::vector<unsigned> freeSources_;
    std::unordered_map<LifeToken*, ClipBuffer> buffers_;
    bool paused_ = false;
    bool clipsRenderedAhead_ = false;
    bool errorReported_ = false;
};

}  // namespace eng
