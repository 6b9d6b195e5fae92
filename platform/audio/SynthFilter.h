#pragma once

namespace eng {

// A two-pole (biquad) filter with the usual audio-cookbook responses. The cutoff may be moved
// while it runs (sweeps): the filter keeps its state.
class SynthFilter {
public:
    enum class Kind { LowPass, HighPass, BandPass };

    SynthFilter(Kind kind, int sampleRate, float cutoff, float q = 0.7071f);
    void Set(float cutoff, float q);
    float Process(float input);

private:
    Kind kind_;
    float sampleRate_;
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace eng
