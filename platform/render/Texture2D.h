#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Object.h"
#include "render/Shader.h"

namespace eng {

// A picture for materials: RGBA pixels, rows top to bottom, kept on the CPU (headless runs keep
// them too); the graphics backend uploads it on first use. Materials refer to it by its handle.
class Texture2D final : public Object {
public:
    // Pixels must hold width * height * 4 bytes; anything else logs a warning and gives a white
    // picture of that size.
    Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    ~Texture2D() override;
    // A run-time texture owned by the current engine (freed by Destroy).
    static Texture2D* Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba);
    // The live texture behind a handle; null for none or once it is gone.
    static Texture2D* Resolve(TextureHandle handle);

    const std::string& GetName() const override { return name_; }
    TextureHandle Handle() const { return handle_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

private:
    std::string name_;
    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    TextureHandle handle_;
};

}  // namespace eng
