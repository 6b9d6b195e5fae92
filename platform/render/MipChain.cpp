/*
 * Shrinks an RGBA picture to its next mip level by averaging 2x2 blocks in whole numbers, each
 * channel separately. The input must hold width * height * 4 tightly packed bytes.
 */
#include "render/MipChain.h"

#include <algorithm>
#include <cstddef>

namespace eng {

namespace {
// A power of two has a single bit set, which the mask clears: 8 & 7 is 0, but 6 & 5 is 4.
bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

int Mean(int a, int b) { return (a + b + 1) >> 1; }
}  // namespace

bool MipChain::CanHalve(int width, int height) { return PowerOfTwo(width) && PowerOfTwo(height); }

std::vector<std::uint8_t> MipChain::Halve(const std::uint8_t* rgba, int width, int height) {
    const int w = std::max(1, width / 2), h = std::max(1, height / 2);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    // A side already 1 texel long pairs each texel with itself.
    const int dx = width > 1 ? 1 : 0, dy = height > 1 ? 1 : 0;
    auto at = [&](int x, int y, int c) {
        return static_cast<int>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                                     static_cast<std::size_t>(c)]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = x * (1 + dx), sy = y * (1 + dy);
            for (int c = 0; c < 4; ++c) {
                // Rounding happens per pair, so the order matters: 0, 1 over 0, 0 gives 1 and 0,
                // then 1, where a single rounded mean of four would give 0.
                const int top = Mean(at(sx, sy, c), at(sx + dx, sy, c));
                const int bottom = Mean(at(sx, sy + dy, c), at(sx + dx, sy + dy, c));
                out[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 4 +
                    static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(Mean(top, bottom));
            }
        }
    return out;
}

}  // namespace eng
