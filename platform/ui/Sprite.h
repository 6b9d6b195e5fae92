#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/Object.h"

namespace eng {

// A picture for images: RGBA pixels, rows top to bottom, kept on the CPU for the renderer.
class Sprite final : public Object {
public:
    using Painting = std::function<std::vector<std::uint8_t>()>;

    // Pixels must hold width * height * 4 bytes; anything else logs a warning and gives a
    // transparent picture of that size.
    static std::unique_ptr<Sprite> Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // A picture drawn in code, painted when its pixels are first asked for or by PaintNextWaiting,
    // whichever comes first: making it costs nothing, so a scene is up before its pictures are.
    static std::unique_ptr<Sprite> CreatePainted(std::string name, int width, int height, Painting paint);
    // Paints the oldest painted sprite still waiting for its pixels; false when none waits. The
    // window calls it once a frame after the first, so pictures are ready before they show.
    static bool PaintNextWaiting();
    static bool AnyWaiting();

    ~Sprite() override;

    const std::string& GetName() const override { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
    const std::vector<std::uint8_t>& Pixels() const;
    bool IsPainted() const { return !paint_; }

private:
    Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    void Paint() const;

    std::string name_;
    int width_;
    int height_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable Painting paint_;  // set until painted
};

}  // namespace eng
