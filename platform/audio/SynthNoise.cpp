#include "audio/SynthNoise.h"

namespace eng {

SynthNoise::SynthNoise(std::uint32_t seed) : state_(seed ? seed : 1) {}

float SynthNoise::White() {
    // xorshift32
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<float>(state_) / 2147483648.0f - 1.0f;
}

float SynthNoise::Pink() {
    // Paul Kellet's refined filter of white noise.
    const float w = White();
    float* b = pink_;
    b[0] = 0.99886f * b[0] + w * 0.0555179f;
    b[1] = 0.99332f * b[1] + w * 0.0750759f;
    b[2] = 0.96900f * b[2] + w * 0.1538520f;
    b[3] = 0.86650f * b[3] + w * 0.3104856f;
    b[4] = 0.55000f * b[4] + w * 0.5329522f;
    b[5] = -0.7616f * b[5] - w * 0.0168980f;
    const float pink = b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + w * 0.5362f;
    b[6] = w * 0.115926f;
    return pink * 0.11f;
}

float SynthNoise::Brown() {
    // Leaky integration of white noise keeps it from wandering off.
    brown_ = (brown_ + 0.02f * White()) / 1.02f;
    return brown_ * 3.5f;
}

}  // namespace eng
