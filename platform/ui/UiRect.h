#pragma once
#include "core/Math.h"

namespace eng {

// An axis-aligned rectangle: lower-left corner and size, y up.
struct UiRect {
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const UiRect&) const = default;
};

}  // namespace eng
