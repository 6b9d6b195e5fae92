#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Object.h"
#include "text/GlyphAtlas.h"

struct stbtt_fontinfo;

namespace eng {

// Where a glyph sits in the atlas and how its quad sits on the pen. Sizes are in ems (multiply
// by the font size), y up from the baseline.
struct Glyph {
    int atlasX = 0, atlasY = 0, atlasWidth = 0, atlasHeight = 0;
    float left = 0.0f, top = 0.0f, width = 0.0f, height = 0.0f;
    float advance = 0.0f;
    bool missing = false;  // the fallback box stands in for it
};

// Vertical metrics in ems: ascent above the baseline, descent below it (negative), extra gap.
struct FontMetrics {
    float ascent = 0.8f;
    float descent = -0.2f;
    float lineGap = 0.0f;
};

// A TrueType face (a .ttf, or one face of a .ttc collection) with its own glyph atlas, filled
// on demand at whole pixel sizes.
class Font final : public Object {
public:
    static constexpr int MaximumRasterSize = 256;  // larger text scales these up

    // Always returns a font; one whose file cannot be read logs a warning and draws boxes.
    static std::unique_ptr<Font> Load(const std::string& path, int faceIndex = 0);
    ~Font() override;

    const std::string& GetName() const override { return name_; }
    bool IsLoaded() const { return info_ != nullptr; }
    bool HasGlyph(char32_t codePoint) const;
    const FontMetrics& Metrics() const { return metrics_; }
    // Advance in ems without rasterizing (white space, measuring).
    float Advance(char32_t codePoint) const;
    // The glyph rasterized for `size` pixels; the fallback box when the face lacks it (one
    // warning per character).
    const Glyph& GetGlyph(char32_t codePoint, float size);

    // The bytes of a font file, mapped or read, shared by every font made from it.
    struct FileBytes;

    GlyphAtlas& Atlas() { return atlas_; }
    const GlyphAtlas& Atlas() const { return atlas_; }

private:
    Font(std::string name);
    void ReserveBox();
    Glyph Rasterize(int glyphIndex, int pixelSize);

    std::string name_;
    std::shared_ptr<const FileBytes> data_;
    std::unique_ptr<stbtt_fontinfo> info_;
    float unitScale_ = 0.0f;  // ems per font unit
    FontMetrics metrics_;
    GlyphAtlas atlas_;
    Glyph box_;
    bool atlasFullWarned_ = false;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_set<char32_t> warnedMissing_;
};

}  // namespace eng
