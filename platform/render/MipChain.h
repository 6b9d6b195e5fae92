#pragma once
// The smaller levels of a mipmapped picture, made on the CPU: software GL builds a blit shader
// the first time it is asked to make them, which cost the first frame ~90 ms.
#include <cstdint>
#include <vector>

namespace eng {

class MipChain {
public:
    // True when both sides are powers of two, so every level halves the one above evenly.
    static bool CanHalve(int width, int height);
    // The next level of a `width` x `height` RGBA8 picture (sides max(1, side / 2)): each pixel is
    // the rounded-up mean of the two pairs of its 2x2 block, each pair's mean rounded up too, as a
    // bilinear filter between texel centres gives it.
    static std::vector<std::uint8_t> Halve(const std::uint8_t* rgba, int width, int height);
};

}  // namespace eng
