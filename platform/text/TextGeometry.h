#pragma once
#include <cstdint>
#include <vector>

#include "core/Math.h"

namespace eng {

// An 8-bit RGBA colour, as vertex colours are stored.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    bool operator==(const Rgba8&) const = default;
};
Rgba8 ToRgba8(Vec4 color);
Vec4 ToColor(Rgba8 color);

// One character of laid-out text (tags of rich text are not characters).
struct TextCharacter {
    char32_t character = 0;
    int sourceIndex = 0;    // position in the text, in UTF-16 code units
    int lineIndex = 0;
    bool isVisible = false;  // has a quad; white space and hidden characters have none
    int materialIndex = 0;   // which mesh holds its quad
    int vertexIndex = -1;    // first of its four vertices in that mesh
    float fontSize = 0.0f;
    Vec2 origin{0.0f};  // pen position on the baseline
    float advance = 0.0f;
    Rgba8 color;
};

struct TextLine {
    int firstCharacter = 0;
    int characterCount = 0;
    float width = 0.0f;  // without trailing white space
    float baseline = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;
};

// The quads of one material (one atlas): four vertices per visible character, in the order
// bottom-left, top-left, top-right, bottom-right, in the text's local space.
struct TextMesh {
    std::vector<Vec3> vertices;
    std::vector<Vec2> uvs;  // atlas coordinates in 0..1, v growing downward with the atlas rows
    std::vector<Rgba8> colors;
    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
    void Clear() {
        vertices.clear();
        uvs.clear();
        colors.clear();
    }
};

// Everything a text's layout produced. Clearing keeps the storage for the next layout.
struct TextGeometry {
    std::vector<TextCharacter> characters;
    std::vector<TextLine> lines;
    std::vector<TextMesh> meshes;
    Vec2 size{0.0f};  // extent of the laid-out lines

    int CharacterCount() const { return static_cast<int>(characters.size()); }
    void Clear() {
        characters.clear();
        lines.clear();
        for (TextMesh& m : meshes) m.Clear();
        size = Vec2(0.0f);
    }
};

}  // namespace eng
