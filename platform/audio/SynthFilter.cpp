/*
 * Set turns cutoff and q into coefficients, and Process runs samples through them one by one, so
 * samples must arrive in order and each signal needs its own filter.
 */
#include "audio/SynthFilter.h"

#include <algorithm>
#include <cmath>

namespace eng {

SynthFilter::SynthFilter(Kind kind, int sampleRate, float cutoff, float q)
    : kind_(kind), sampleRate_(static_cast<float>(sampleRate > 0 ? sampleRate : 1)) {
    Set(cutoff, q);
}

void SynthFilter::Set(float cutoff, float q) {
    // Stays below half the sample rate, the highest frequency the signal can hold: at 44100 the
    // limit is 19845.
    cutoff = std::clamp(cutoff, 10.0f, 0.45f * sampleRate_);
    q = std::max(q, 0.05f);
    const float w = 6.2831853f * cutoff / sampleRate_;
    const float cosW = std::cos(w), alpha = std::sin(w) / (2.0f * q);
    float b0 = 0, b1 = 0, b2 = 0;
    switch (kind_) {
        case Kind::LowPass:
            b0 = b2 = (1.0f - cosW) * 0.5f;
            b1 = 1.0f - cosW;
            break;
        case Kind::HighPass:
            b0 = b2 = (1.0f + cosW) * 0.5f;
            b1 = -(1.0f + cosW);
            break;
        case Kind::BandPass:  // peak gain 1 at the centre
            b0 = alpha;
            b2 = -alpha;
            break;
    }
    const float a0 = 1.0f + alpha;
    // Dividing by a0 here spares Process a division per sample.
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0f * cosW / a0;
    a2_ = (1.0f - alpha) / a0;
}

float SynthFilter::Process(float x) {
    const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    // The older slot is filled first, or the previous input would be lost.
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

}  // namespace eng
