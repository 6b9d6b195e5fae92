/*
 * Lays text out in a box in four passes over one TextGeometry: characters are decoded and
 * measured, cut into lines, given positions, and turned into textured quads. Build runs the passes
 * in that order, as the later ones read what the earlier ones wrote. glyphs_ runs parallel to the
 * characters and carries glyph pointers from the first pass to the last, null for white space and
 * controls. Glyphs are fetched in the first pass only, so the atlas has reached its size for this
 * text before texture coordinates are divided by it.
 */
#include "text/TextLayout.h"

#include <algorithm>
#include <cstdlib>

#include "core/Text.h"
#include "text/Font.h"

namespace eng {

namespace {

bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Marks that must not begin a line, and marks that must not end one.
bool IsClosingMark(char32_t c) {
    static constexpr std::u32string_view marks = U",.;:!?)]}%，。、；：！？）》」』】〕〉…—～·";
    return marks.find(c) != std::u32string_view::npos;
}
bool IsOpeningMark(char32_t c) {
    static constexpr std::u32string_view marks = U"([{（《「『【〔〈";
    return marks.find(c) != std::u32string_view::npos;
}

// The marks are tested first and so win over the other rules: there is no break before a comma,
// even after a space. Two narrow letters side by side give no break, which keeps words whole.
bool CanBreakBetween(char32_t before, char32_t after) {
    if (IsClosingMark(after) || IsOpeningMark(before)) return false;
    if (IsWhiteSpace(before)) return true;
    return IsWide(before) || IsWide(after);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
bool ParseHexColor(std::string_view s, Rgba8& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    std::uint8_t bytes[4] = {0, 0, 0, 255};
    // Both accepted lengths leave an even number of digits, so s[i + 1] is in range. "#FF8000"
    // gives 255, 128, 0 and keeps the preset alpha of 255.
    for (std::size_t i = 1; i < s.size(); i += 2) {
        const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) return false;
        bytes[(i - 1) / 2] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    out = {bytes[0], bytes[1], bytes[2], bytes[3]};
    return true;
}

bool ParseSize(std::string_view s, float& out) {
    if (s.empty() || s.size() > 8) return false;
    bool dot = false;
    for (char c : s) {
        if (c == '.' && !dot) {
            dot = true;
        } else if (c < '0' || c > '9') {
            return false;
        }
    }
    // strtof needs a terminating zero, which a string_view need not have. The limit of eight
    // characters leaves the ninth byte zero.
    char buffer[9] = {};
    std::copy(s.begin(), s.end(), buffer);
    out = std::strtof(buffer, nullptr);
    return true;
}

}  // namespace

void TextLayout::Build(std::string_view text, const TextStyle& style, Font& font, Vec2 boxMin, Vec2 boxSize,
                       TextGeometry& out) {
    out.Clear();
    // EmitQuads writes to mesh 0, so one must exist; clearing empties the meshes but does not
    // remove them.
    if (out.meshes.empty()) out.meshes.emplace_back();
    ReadCharacters(text, style, font, out);
    BreakLines(style, boxSize.x, out);
    PlaceLines(style, font, boxMin, boxSize, out);
    EmitQuads(style, font, boxMin, boxSize, out);
}

void TextLayout::ReadCharacters(std::string_view text, const TextStyle& style, Font& font, TextGeometry& out) {
    glyphs_.clear();
    colorStack_.clear();
    sizeStack_.clear();
    Rgba8 color = ToRgba8(style.color);
    float size = std::max(style.fontSize, 0.0f);
    int sourceIndex = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            const std::size_t close = text.find('>', i);
            // A '<' without a closing '>' falls through and is laid out as an ordinary character.
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                Rgba8 tagColor;
                float tagSize = 0.0f;
                // An opening tag saves the value in force and its closing tag restores it, so tags
                // nest. Colour and size have separate stacks and may overlap freely; a closing tag
                // with nothing saved is dropped without effect.
                if (tag.substr(0, 6) == "color=" && ParseHexColor(tag.substr(6), tagColor)) {
                    colorStack_.push_back(color);
                    color = tagColor;
                } else if (tag == "/color") {
                    if (!colorStack_.empty()) {
                        color = colorStack_.back();
                        colorStack_.pop_back();
                    }
                } else if (tag.substr(0, 5) == "size=" && ParseSize(tag.substr(5), tagSize)) {
                    sizeStack_.push_back(size);
                    size = tagSize;
                } else if (tag == "/size") {
                    if (!sizeStack_.empty()) {
                        size = sizeStack_.back();
                        sizeStack_.pop_back();
                    }
                } else {
                    known = false;  // not ours: shown as written
                }
                if (known) {
                    sourceIndex += static_cast<int>(close + 1 - i);  // tags are ASCII
                    i = close + 1;
                    continue;
                }
            }
        }
        TextCharacter ch;
        ch.character = DecodeUtf8(text, i);
        ch.sourceIndex = sourceIndex;
        // Code points above 0xFFFF take a surrogate pair in UTF-16.
        sourceIndex += ch.character > 0xFFFF ? 2 : 1;
        ch.fontSize = size;
        ch.color = color;
        const Glyph* glyph = nullptr;
        if (ch.character == U'\t') {
            // A tab is four spaces wide wherever it stands; it does not align to stops.
            ch.advance = 4.0f * font.Advance(U' ') * size;
        } else if (ch.character < 0x20 || ch.character == 0x7F) {
            ch.advance = 0.0f;  // line breaks and other controls take no room
        } else if (IsWhiteSpace(ch.character)) {
            ch.advance = font.Advance(ch.character) * size;
        } else {
            // The address is kept for EmitQuads. Later GetGlyph calls may add to the font's map,
            // but that does not move its elements.
            glyph = &font.GetGlyph(ch.character, size);
            ch.advance = glyph->advance * size;
            ch.isVisible = glyph->atlasWidth > 0;
        }
        out.characters.push_back(ch);
        glyphs_.push_back(glyph);
    }
}

void TextLayout::BreakLines(const TextStyle& style, float width, TextGeometry& out) {
    auto& chars = out.characters;
    const int count = static_cast<int>(chars.size());
    if (count == 0) return;
    // A width of zero or less turns wrapping off instead of putting each character on its own
    // line.
    const bool wrap = style.wordWrap && width > 0.0f;
    int lineStart = 0;
    int breakAt = -1;  // where the current line may be cut (the next line would begin there)
    float x = 0.0f;
    // Closes the line just before index end, where the next one begins. Trailing white space and
    // controls stay in the character count but not in the width, so alignment ignores them.
    auto endLine = [&](int end) {
        TextLine line;
        line.firstCharacter = lineStart;
        line.characterCount = end - lineStart;
        int last = end - 1;
        while (last >= lineStart && (chars[last].character < 0x20 || IsWhiteSpace(chars[last].character))) --last;
        for (int k = lineStart; k <= last; ++k) line.width += chars[k].advance;
        out.lines.push_back(line);
        lineStart = end;
        breakAt = -1;
    };
    for (int k = 0; k < count; ++k) {
        const char32_t c = chars[k].character;
        if (c == U'\n') {
            endLine(k + 1);
            x = 0.0f;
            continue;
        }
        if (k > lineStart && CanBreakBetween(chars[k - 1].character, c)) breakAt = k;
        // White space does not start a new line but may hang over the edge. Requiring k >
        // lineStart leaves at least one character on a line, even one wider than the box.
        if (wrap && k > lineStart && !IsWhiteSpace(c) && x + chars[k].advance > width + 0.01f) {
            // Cuts at the last allowed place, or right before k inside a long word. With width 5
            // and advances of 1, "aaa bbb" overflows at the second b; the cut goes before the
            // first b, and the first line measures 3.
            const int next = breakAt > lineStart ? breakAt : k;
            endLine(next);
            x = 0.0f;
            // Characters between the cut and k have moved to the new line, so their advances are
            // counted again.
            for (int j = next; j < k; ++j) {
                x += chars[j].advance;
                if (j > next && CanBreakBetween(chars[j - 1].character, chars[j].character)) breakAt = j;
            }
        }
        x += chars[k].advance;
    }
    // Closes the last line, which is empty when the text ends in a newline.
    endLine(count);
}

// The first loop stacks baselines downward with the top of the text at 0, which yields the total
// height; the second needs that height to shift the lines into the box and set the pen positions.
void TextLayout::PlaceLines(const TextStyle& style, const Font& font, Vec2 boxMin, Vec2 boxSize, TextGeometry& out) {
    const FontMetrics& m = font.Metrics();
    float baseline = 0.0f, previousDescent = 0.0f, width = 0.0f;
    for (std::size_t l = 0; l < out.lines.size(); ++l) {
        TextLine& line = out.lines[l];
        float size = 0.0f;
        for (int k = 0; k < line.characterCount; ++k)
            size = std::max(size, out.characters[static_cast<std::size_t>(line.firstCharacter + k)].fontSize);
        // An empty last line takes its height from the newline before it.
        if (line.characterCount == 0) size = out.characters.back().fontSize;
        line.ascent = m.ascent * size;
        line.descent = m.descent * size;
        if (l == 0) {
            baseline = -line.ascent;
        } else {
            // With ascent 0.8, descent -0.2, no gap, size 10 and spacing 1, baselines fall at -8
            // and -18.
            baseline -= (line.ascent - previousDescent + m.lineGap * size) * style.lineSpacing;
        }
        line.baseline = baseline;
        previousDescent = line.descent;
        width = std::max(width, line.width);
    }
    // Down to the last line's descent: the two lines above give -(-18 - 2) = 20.
    const float height = out.lines.empty() ? 0.0f : -(baseline + previousDescent);
    out.size = Vec2(width, height);

    float top = boxMin.y + boxSize.y;  // upper
    // A text 20 high in a box 100 high gets its top at 60 above the bottom edge, leaving 40 free
    // on either side.
    if (VerticalPart(style.alignment) == 1) top = boxMin.y + (boxSize.y + height) * 0.5f;
    if (VerticalPart(style.alignment) == 2) top = boxMin.y + height;
    for (TextLine& line : out.lines) {
        line.baseline += top;
        float x = boxMin.x;
        if (HorizontalPart(style.alignment) == 1) x += (boxSize.x - line.width) * 0.5f;
        if (HorizontalPart(style.alignment) == 2) x += boxSize.x - line.width;
        for (int k = 0; k < line.characterCount; ++k) {
            TextCharacter& ch = out.characters[static_cast<std::size_t>(line.firstCharacter + k)];
            ch.lineIndex = static_cast<int>(&line - out.lines.data());
            ch.origin = Vec2(x, line.baseline);
            x += ch.advance;
        }
    }
}

void TextLayout::EmitQuads(const TextStyle& style, const Font& font, Vec2 boxMin, Vec2 boxSize, TextGeometry& out) {
    constexpr float Tolerance = 0.5f;
    TextMesh& mesh = out.meshes[0];
    const float atlasWidth = static_cast<float>(font.Atlas().Width());
    const float atlasHeight = static_cast<float>(font.Atlas().Height());
    const bool truncate = style.overflow == TextOverflow::Truncate;
    for (std::size_t k = 0; k < out.characters.size(); ++k) {
        TextCharacter& ch = out.characters[k];
        if (!ch.isVisible) continue;
        if (truncate) {
            const TextLine& line = out.lines[static_cast<std::size_t>(ch.lineIndex)];
            // Truncation drops whole characters, not parts of them: those on lines reaching below
            // the box and, without wrapping, those ending past its right edge.
            const bool below = line.baseline + line.descent < boxMin.y - Tolerance;
            const bool right = !style.wordWrap && ch.origin.x + ch.advance > boxMin.x + boxSize.x + Tolerance;
            if (below || right) {
                ch.isVisible = false;
                continue;
            }
        }
        const Glyph& g = *glyphs_[k];
        const float s = ch.fontSize;
        // Em measurements are scaled by the exact font size, not the rounded raster size, so the
        // quad fits the advances used for layout.
        const float left = ch.origin.x + g.left * s, top = ch.origin.y + g.top * s;
        const float right = left + g.width * s, bottom = top - g.height * s;
        const float u0 = static_cast<float>(g.atlasX) / atlasWidth;
        const float v0 = static_cast<float>(g.atlasY) / atlasHeight;
        const float u1 = static_cast<float>(g.atlasX + g.atlasWidth) / atlasWidth;
        const float v1 = static_cast<float>(g.atlasY + g.atlasHeight) / atlasHeight;
        ch.vertexIndex = static_cast<int>(mesh.vertices.size());
        mesh.vertices.insert(mesh.vertices.end(), {Vec3(left, bottom, 0.0f), Vec3(left, top, 0.0f),
                                                   Vec3(right, top, 0.0f), Vec3(right, bottom, 0.0f)});
        // v0 is the glyph's first atlas row and goes with the top vertices, because atlas rows run
        // down while y runs up.
        mesh.uvs.insert(mesh.uvs.end(), {Vec2(u0, v1), Vec2(u0, v0), Vec2(u1, v0), Vec2(u1, v1)});
        mesh.colors.insert(mesh.colors.end(), {ch.color, ch.color, ch.color, ch.color});
    }
}

}  // namespace eng
