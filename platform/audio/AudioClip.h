#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/Object.h"

namespace eng {

// Sound data: PCM float samples in -1..1, interleaved by channel.
class AudioClip final : public Object {
public:
    // A sample count that is not a whole number of frames is cut to one; channels or a rate
    // below 1 log a warning and give an empty clip.
    static std::unique_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& GetName() const override { return name_; }
    int Channels() const { return channels_; }
    int Frequency() const { return frequency_; }
    // Frames (samples per channel).
    int SampleCount() const { return channels_ > 0 ? static_cast<int>(samples_.size()) / channels_ : 0; }
    const std::vector<float>& Samples() const { return samples_; }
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
    std::vector<float> samples_;
};

// How fast a voice runs through its clip at `pitch`, by the same rule as PlayDuration.
float PlaybackRate(float pitch);

}  // namespace eng
