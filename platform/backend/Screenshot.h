#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// The default framebuffer's pixels (multisampling resolved first) as RGBA rows from the top.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
// Writes what ReadFramebuffer returns as a PNG; false with `error` naming the file on failure.
bool SaveScreenshot(const std::string& path, int width, int height, std::string& error);

}  // namespace eng
