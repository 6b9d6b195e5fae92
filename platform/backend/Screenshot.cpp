/*
 * Saves the frame in the default framebuffer as a PNG file. SaveScreenshot reads the pixels with
 * ReadFramebuffer, hands them to EncodePng and writes the bytes through Files::TryWrite. The first
 * two steps report failure by returning something empty, which SaveScreenshot turns into an error
 * text. Reading needs a current GL context and leaves framebuffer 0 bound for both reading and
 * drawing.
 */
#include "backend/Screenshot.h"

#include <cstring>

#include "backend/Gl.h"
#include "core/Files.h"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace eng {

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // A zero width or height ends here, before any GL object is made.
    if (pixels.empty()) return pixels;
    // A multisampled framebuffer cannot be read directly: resolve it into a plain one first.
    GLuint framebuffer = 0, colour = 0;
    glGenFramebuffers(1, &framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL ES 3.0 resolves multisampling only between identical rectangles, so the image cannot be
    // flipped in this blit; the rows are turned over on the CPU below.
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteRenderbuffers(1, &colour);
    glDeleteFramebuffers(1, &framebuffer);
    LogGlErrors("reading the framebuffer");
    // GL rows run bottom to top.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> swap(row);
    // Row y trades places with row height - 1 - y. With height 5, rows 0 and 4 swap, then 1 and 3,
    // and the middle row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* top = pixels.data() + static_cast<std::size_t>(y) * row;
        std::uint8_t* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * row;
        std::memcpy(swap.data(), top, row);
        std::memcpy(top, bottom, row);
        std::memcpy(bottom, swap.data(), row);
    }
    // The window shows no transparency; keep the file opaque too.
    for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels) {
    std::string png;
    // The lambda captures nothing so that it converts to the C callback stb expects; the string
    // reaches it through the context pointer.
    const auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    // The last argument is the distance between rows in bytes. Clearing on failure drops anything
    // already appended, so a non-empty result is a finished PNG.
    if (!stbi_write_png_to_func(append, &png, width, height, 4, pixels.data(), width * 4)) png.clear();
    return png;
}

bool SaveScreenshot(const std::string& path, int width, int height, std::string& error) {
    const std::vector<std::uint8_t> pixels = ReadFramebuffer(width, height);
    const std::string png = pixels.empty() ? std::string() : EncodePng(width, height, pixels);
    if (png.empty()) {
        error = "cannot write the screenshot '" + path + "': the frame could not be read or encoded";
        return false;
    }
    // The encoder's own file writing ignores a full disk; ours checks every write and the close.
    std::string reason;
    if (!Files::TryWrite(path, png, reason)) {
        error = "cannot write the screenshot '" + path + "': " + reason;
        return false;
    }
    return true;
}

}  // namespace eng
