#pragma once
#include "core/Math.h"

namespace eng {

// Where content sits in its box (texts) or where children sit in their parent (layout groups).
enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
inline int HorizontalPart(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
inline int VerticalPart(TextAnchor a) { return static_cast<int>(a) / 3; }    // 0 upper, 1 middle, 2 lower

// What happens to text that does not fit its box: it is drawn anyway, or the characters that
// leave the box (lines below it; without wrapping, characters right of it) are hidden.
enum class TextOverflow { Overflow, Truncate };

struct TextStyle {
    float fontSize = 36.0f;  // pixels per em, in canvas units
    Vec4 color{1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool wordWrap = true;
    TextOverflow overflow = TextOverflow::Overflow;
    bool richText = true;  // <color=#RRGGBB>, <color=#RRGGBBAA>, <size=N> and their closing tags

    bool operator==(const TextStyle&) const = default;
};

}  // namespace eng
