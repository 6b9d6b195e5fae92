#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace eng {

// A picture for images: RGBA pixels, rows top to bottom, kept on the CPU for the renderer.
class Sprite final : public Object {
public:
    // Pixels must hold width * height * 4 bytes; anything else logs a warning and gives a
    // transparent picture of that size.
    static std::unique_ptr<Sprite> Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    const std::string& GetName() const override { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace eng
