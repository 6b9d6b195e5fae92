#include "ui/Sprite.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Log.h"

namespace eng {

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {}

std::unique_ptr<Sprite> Sprite::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected) {
        Log::Warning(Format("Sprite '{0}' got {1} bytes for {2}x{3} pixels (needs {4}); it is left transparent.", name,
                            static_cast<unsigned long>(rgba.size()), width, height, static_cast<unsigned long>(expected)));
        rgba.assign(expected, 0);
    }
    return std::unique_ptr<Sprite>(new Sprite(std::move(name), width, height, std::move(rgba)));
}

}  // namespace eng
