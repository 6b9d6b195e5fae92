#pragma once
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip;

// A mono signal being synthesized: layers are rendered into buffers of their own, then mixed,
// shaped and turned into a clip.
class SynthBuffer {
public:
    static constexpr int DefaultSampleRate = 44100;

    explicit SynthBuffer(float seconds, int sampleRate = DefaultSampleRate);

    int SampleRate() const { return sampleRate_; }
    int Size() const { return static_cast<int>(samples_.size()); }
    float Seconds() const { return static_cast<float>(samples_.size()) / static_cast<float>(sampleRate_); }
    float TimeAt(int index) const { return static_cast<float>(index) / static_cast<float>(sampleRate_); }
    float& operator[](int index) { return samples_[static_cast<std::size_t>(index)]; }
    float operator[](int index) const { return samples_[static_cast<std::size_t>(index)]; }

    // Adds `layer` times `gain`, starting `atSeconds` in; what runs past the end is dropped.
    void Mix(const SynthBuffer& layer, float gain = 1.0f, float atSeconds = 0.0f);
    void Scale(float gain);
    float Peak() const;
    // Scales so that the largest sample is `peak`; silence stays silent.
    void Normalize(float peak);
    // tanh saturation, keeping full scale at full scale: louder transients, no hard clipping.
    void SoftClip(float drive);
    void FadeIn(float seconds);
    void FadeOut(float seconds);
    // Keeps `seconds` starting `fromSeconds` in (a loop rendered twice keeps its settled second pass).
    void Crop(float fromSeconds, float seconds);

    std::unique_ptr<AudioClip> ToClip(std::string name) const;

private:
    int sampleRate_;
    std::vector<float> samples_;
};

}  // namespace eng
