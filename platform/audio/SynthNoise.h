#pragma once
#include <cstdint>

namespace eng {

// Seeded noise: the same seed gives the same sound on every machine.
class SynthNoise {
public:
    explicit SynthNoise(std::uint32_t seed = 1);
    float White();  // flat spectrum, -1..1
    float Pink();   // -3 dB per octave (rumble with air)
    float Brown();  // -6 dB per octave (deep rumble)

private:
    std::uint32_t state_;
    float pink_[7] = {};
    float brown_ = 0.0f;
};

}  // namespace eng
