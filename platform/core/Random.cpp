/*
 * Steps a 64-bit state with a multiply and an add, and scrambles each old state into 32 bits; the
 * integer and float draws all go through NextUInt.
 */
#include "core/Random.h"

namespace eng {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    // The increment must be odd for the state to run through all 2^64 values before it repeats.
    increment_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += seed ^ 0x853c49e6748fea9bULL;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + increment_;
    auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((-rot) & 31u));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto range = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // This is 2^32 mod range: for a range of 6 it is 4, so draws of 0 to 3 are repeated and each
    // remainder stays equally likely.
    const std::uint32_t threshold = (0u - range) % range;  // rejects the biased low end
    for (;;) {
        std::uint32_t r = NextUInt();
        if (r >= threshold) return static_cast<int>(static_cast<std::int64_t>(minInclusive) + r % range);
    }
}

float Random::Value() {
    constexpr float Max24 = 16777215.0f;  // 2^24 - 1: exact in a float, so 1 is reachable
    return static_cast<float>(NextUInt() >> 8u) / Max24;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

Random& GameRandom() {
    static Random random;
    return random;
}

}  // namespace eng
