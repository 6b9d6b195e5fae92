/*
 * Converts colours between floats in 0..1 and bytes, clamping and rounding on the way to bytes:
 * 0.5 becomes 128.
 */
#include "text/TextGeometry.h"

#include <cmath>

namespace eng {

namespace {
std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::lround(Clamp01(v) * 255.0f));
}
}  // namespace

Rgba8 ToRgba8(Vec4 c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Vec4 ToColor(Rgba8 c) { return Vec4(c.r, c.g, c.b, c.a) / 255.0f; }

}  // namespace eng
