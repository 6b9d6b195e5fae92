#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The default framebuffer's pixels (multisampling resolved first) as RGBA rows from the top.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
// RGBA rows from the top as a PNG file's bytes; empty when encoding fails.
std::string EncodePng(int width, int height, const std::vector<std::uint8_t>& pixels);
// Writes what ReadFramebuffer returns as a PNG; false with `error` naming the file and the reason.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace eng
