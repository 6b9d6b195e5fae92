// The mip levels made on the CPU against the ones the GL driver makes from the same picture.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "WindowTestSupport.h"
#include "backend/Gl.h"
#include "render/MipChain.h"

namespace {

using Mipmaps = WindowTest;

// Reads one mip level by attaching it to a temporary framebuffer. The width and height must be
// that level's own. Framebuffer 0 is bound again on the way out.
std::vector<std::uint8_t> ReadLevel(GLuint texture, int level, int width, int height) {
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, level);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    // Rows are packed without padding, matching the tight buffer above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &framebuffer);
    return pixels;
}

TEST_F(Mipmaps, EveryLevelIsWithinOneStepOfTheDriversOwn) {
    int width = 64, height = 16;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * height * 4));
    unsigned seed = 7;
    // A fixed seed gives the same noisy picture on every run, with large differences between
    // neighbouring pixels that bring out rounding errors.
    for (std::uint8_t& p : pixels) p = static_cast<std::uint8_t>((seed = seed * 1103515245u + 12345u) >> 16);
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    // Goes on until both sides are 1: 32x8, 16x4, 8x2, 4x1, 2x1, 1x1. The last two halve the width
    // alone.
    for (int level = 1; width > 1 || height > 1; ++level) {
        // Each level is made from the previous CPU level, not from the driver's, so rounding
        // errors may add up. Halve takes the source size, hence the sizes shrink only afterwards.
        pixels = eng::MipChain::Halve(pixels.data(), width, height);
        width = std::max(1, width / 2);
        height = std::max(1, height / 2);
        const std::vector<std::uint8_t> driver = ReadLevel(texture, level, width, height);
        ASSERT_EQ(driver.size(), pixels.size());
        int worst = 0;
        for (std::size_t i = 0; i < pixels.size(); ++i) worst = std::max(worst, std::abs(driver[i] - pixels[i]));
        EXPECT_LE(worst, 1) << "level " << level << " (" << width << "x" << height << ")";
    }
    glDeleteTextures(1, &texture);
    EXPECT_EQ(eng::LogGlErrors("the mipmap test"), 0);
}

}  // namespace
