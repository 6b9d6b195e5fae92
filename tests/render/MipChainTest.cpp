// Mip levels made on the CPU: sizes, the rounding of each 2x2 block and sides one texel long.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/MipChain.h"

using eng::MipChain;

namespace {

std::vector<std::uint8_t> Grey(std::initializer_list<int> values) {
    std::vector<std::uint8_t> rgba;
    for (int v : values)
        rgba.insert(rgba.end(), 4, static_cast<std::uint8_t>(v));
    return rgba;
}

TEST(MipChain, OnlyPowerOfTwoSidesHalveEvenly) {
    struct Case {
        int width, height;
        bool halves;
    };
    for (const Case& c : {Case{1, 1, true}, Case{256, 256, true}, Case{128, 4, true}, Case{1, 64, true}, Case{96, 96, false},
                          Case{64, 3, false}, Case{0, 4, false}, Case{-2, 2, false}})
        EXPECT_EQ(MipChain::CanHalve(c.width, c.height), c.halves) << c.width << "x" << c.height;
}

TEST(MipChain, EachPixelIsTheMeanOfItsPairsEachRoundedUp) {
    struct Case {
        std::vector<int> block;  // top left, top right, bottom left, bottom right
        int mean;
    };
    // {0, 1, 0, 0}: a plain rounded mean of four would give 0; the pairs give 1 then 0, then 1.
    for (const Case& c : {Case{{0, 1, 0, 0}, 1}, Case{{0, 0, 0, 1}, 1}, Case{{10, 20, 30, 40}, 25}, Case{{255, 255, 255, 254}, 255},
                          Case{{0, 0, 0, 0}, 0}, Case{{1, 2, 2, 1}, 2}, Case{{200, 0, 0, 0}, 50}})
    {
        const std::vector<std::uint8_t> source = Grey({c.block[0], c.block[1], c.block[2], c.block[3]});
        EXPECT_EQ(MipChain::Halve(source.data(), 2, 2), Grey({c.mean})) << c.block[0] << " " << c.block[1] << " " << c.block[2] << " " << c.block[3];
    }
}

TEST(MipChain, LevelsShrinkByHalfAndASideOfOneStaysOne) {
    // 4x2: two blocks side by side.
    const std::vector<std::uint8_t> wide = Grey({0, 2, 100, 200, 4, 6, 100, 200});
    EXPECT_EQ(MipChain::Halve(wide.data(), 4, 2), Grey({3, 150}));
    // 4x1: pairs along the row only.
    const std::vector<std::uint8_t> row = Grey({0, 3, 8, 8});
    EXPECT_EQ(MipChain::Halve(row.data(), 4, 1), Grey({2, 8}));
    // 1x4: pairs down the column only.
    EXPECT_EQ(MipChain::Halve(row.data(), 1, 4), Grey({2, 8}));
    // 1x1 stays 1x1.
    const std::vector<std::uint8_t> one = Grey({77});
    EXPECT_EQ(MipChain::Halve(one.data(), 1, 1), one);
}

}  // namespace
