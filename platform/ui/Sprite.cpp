/*
 * Holds RGBA pixels that are either handed over at creation or painted later by a stored function.
 * Sprites still to be painted sit in one shared list of plain pointers, and Paint, reached through
 * Pixels or PaintNextWaiting, takes a sprite off it and fills its pixels. Both kinds pass the same
 * size check.
 */
#include "ui/Sprite.h"

#include <algorithm>

#include "core/Format.h"
#include "core/Log.h"

namespace eng {

namespace {
// Painted sprites not yet painted, oldest first (the main thread's only).
std::vector<const Sprite*>& Waiting() {
    static std::vector<const Sprite*> waiting;
    return waiting;
}

void Checked(const std::string& name, int width, int height, std::vector<std::uint8_t>& rgba) {
    // Widened before multiplying, so large sizes do not overflow int. A 2x3 picture needs 24
    // bytes.
    const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() == expected) return;
    Log::Warning(Format("Sprite '{0}' got {1} bytes for {2}x{3} pixels (needs {4}); it is left transparent.", name,
                        static_cast<unsigned long>(rgba.size()), width, height, static_cast<unsigned long>(expected)));
    rgba.assign(expected, 0);
}
}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(rgba)) {}

Sprite::~Sprite() {
    // paint_ is set exactly while the sprite is listed; one destroyed in that state would leave a
    // dangling pointer behind.
    if (!paint_) return;
    std::vector<const Sprite*>& waiting = Waiting();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
}

std::unique_ptr<Sprite> Sprite::Create(std::string name, int width, int height, std::vector<std::uint8_t> rgba) {
    std::unique_ptr<Sprite> sprite(new Sprite(std::move(name), width, height, std::move(rgba)));
    // Checks against the members, where negative sizes have become 0.
    Checked(sprite->name_, sprite->width_, sprite->height_, sprite->pixels_);
    return sprite;
}

std::unique_ptr<Sprite> Sprite::CreatePainted(std::string name, int width, int height, Painting paint) {
    std::unique_ptr<Sprite> sprite(new Sprite(std::move(name), width, height, {}));
    // Calling an empty std::function would throw.
    if (!paint) paint = [] { return std::vector<std::uint8_t>(); };  // transparent, with the warning
    sprite->paint_ = std::move(paint);
    Waiting().push_back(sprite.get());
    return sprite;
}

bool Sprite::PaintNextWaiting() {
    if (Waiting().empty()) return false;
    Waiting().front()->Paint();
    return true;
}

bool Sprite::AnyWaiting() { return !Waiting().empty(); }

const std::vector<std::uint8_t>& Sprite::Pixels() const {
    if (paint_) Paint();
    return pixels_;
}

void Sprite::Paint() const {
    std::vector<const Sprite*>& waiting = Waiting();
    // Leaving the list first lets PaintNextWaiting move on to the next sprite.
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
    const Painting paint = std::move(paint_);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly. Doing this
    // before painting keeps a painter that asks for this sprite's pixels from starting again.
    paint_ = nullptr;
    pixels_ = paint();
    Checked(name_, width_, height_, pixels_);
}

}  // namespace eng
