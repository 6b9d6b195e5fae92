#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"

namespace eng {

class ClipSamples;

// Sound data: PCM float samples in -1..1, interleaved by channel.
class AudioClip final : public Object {
public:
    // A sample count that is not a whole number of frames is cut to one; channels or a rate
    // below 1 log a warning and give an empty clip.
    static std::unique_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);
    // A clip whose samples are made when first read (see ClipSamples); its length is known now.
    static std::unique_ptr<AudioClip> CreateDeferred(std::string name, int channels, int frequency,
                                                     std::shared_ptr<ClipSamples> samples);

    const std::string& GetName() const override { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Frames (samples per channel).
    int SampleCount() const { return frames_; }
    // Renders a deferred clip's samples first if nobody has yet.
    const std::vector<float>& Samples() const;
    // False while a deferred clip's samples are still to be made.
    bool SamplesReady() const;
    // Seconds at normal pitch.
    float Length() const;
    // How long it plays at `pitch`: length / |pitch|, the plain length at pitch 0.
    float PlayDuration(float pitch) const;
    // Largest absolute sample.
    float Peak() const;

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    std::string name_;
    int channels_;
    int frequency_;
    int frames_ = 0;
    std::vector<float> samples_;
    std::shared_ptr<ClipSamples> deferred_;
};

// How fast a voice runs through its clip at `pitch`, by the same rule as PlayDuration.
float PlaybackRate(float pitch);

}  // namespace eng
