/*
 * Keeps a process-wide table from handle number to live picture. The constructor settles size and
 * pixels, then takes the next number and enters itself; the destructor takes the entry out, so
 * resolving a handle after that gives null instead of a dangling pointer.
 */
#include "render/Texture2D.h"

#include <unordered_map>

#include "core/Engine.h"
#include "core/Log.h"

namespace eng {

namespace {
// Handles are never reused, so a stale handle resolves to nothing rather than another picture.
std::unordered_map<std::uint32_t, Texture2D*>& Live() {
    static std::unordered_map<std::uint32_t, Texture2D*> textures;
    return textures;
}
// Starts at 1 because id 0 means no texture.
std::uint32_t nextHandle = 1;
}  // namespace

Texture2D::Texture2D(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width > 0 ? width : 1), height_(height > 0 ? height : 1), pixels_(std::move(rgba)) {
    // Measured against the clamped size, so the white picture matches its own size too: 0 by 5
    // becomes 1 by 5, filled with 20 bytes.
    const std::size_t expected = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4;
    if (width <= 0 || height <= 0 || pixels_.size() != expected) {
        Log::Warning("Texture '" + name_ + "' has " + std::to_string(pixels_.size()) + " bytes for " + std::to_string(width) +
                     " by " + std::to_string(height) + " pixels; using a white picture instead.");
        pixels_.assign(expected, 255);
    }
    handle_.id = nextHandle++;
    Live()[handle_.id] = this;
}

Texture2D::~Texture2D() { Live().erase(handle_.id); }

Texture2D* Texture2D::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    return Engine::Current().Adopt(std::make_unique<Texture2D>(std::move(name), width, height, std::move(rgba)));
}

Texture2D* Texture2D::Resolve(TextureHandle handle) {
    if (!handle) return nullptr;
    const auto it = Live().find(handle.id);
    return it == Live().end() ? nullptr : it->second;
}

}  // namespace eng
