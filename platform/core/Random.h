#pragma once
#include <cstdint>
#include <utility>
#include <vector>

namespace eng {

// A small seedable generator (PCG32) giving the same numbers on every platform, so a run is
// reproducible from its seed.
class Random {
public:
    explicit Random(std::uint64_t seed = 0x5eed) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint32_t NextUInt();
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Uniform float in [0, 1], both ends reachable.
    float Value();
    // Uniform float in [min, max].
    float Range(float min, float max);

    // The one shuffle every caller uses: descending Fisher-Yates.
    template <class T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i >= 1; --i) {
            int j = Range(0, i + 1);
            std::swap(items[i], items[j]);
        }
    }

private:
    std::uint64_t state_ = 0;
    std::uint64_t increment_ = 0;
};

// The engine's shared source (reseeded by the engine; the headless game seeds it from --seed).
Random& GameRandom();

}  // namespace eng
