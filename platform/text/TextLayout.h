#pragma once
#include <string_view>
#include <vector>

#include "text/TextGeometry.h"
#include "text/TextStyle.h"

namespace eng {

class Font;
struct Glyph;

// Turns a text into lines and quads inside a box. Keeps its working storage between calls, so
// laying out again allocates nothing once the buffers have grown.
class TextLayout {
public:
    // `boxMin` and `boxSize` place the box in the text's local space (y up).
    void Build(std::string_view text, const TextStyle& style, Font& font, Vec2 boxMin, Vec2 boxSize,
               TextGeometry& out);

private:
    void ReadCharacters(std::string_view text, const TextStyle& style, Font& font, TextGeometry& out);
    void BreakLines(const TextStyle& style, float width, TextGeometry& out);
    void PlaceLines(const TextStyle& style, const Font& font, Vec2 boxMin, Vec2 boxSize, TextGeometry& out);
    void EmitQuads(const TextStyle& style, const Font& font, Vec2 boxMin, Vec2 boxSize, TextGeometry& out);

    std::vector<const Glyph*> glyphs_;  // per character; null for white space and controls
    std::vector<Rgba8> colorStack_;
    std::vector<float> sizeStack_;
};

}  // namespace eng
