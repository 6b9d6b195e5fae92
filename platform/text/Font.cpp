/*
 * Turns a TrueType face into glyph bitmaps packed in an atlas, with measurements in ems so that
 * they scale to the size being drawn. Loading puts the fallback box into the atlas, gets the
 * shared file bytes and sets up the face; a failure there leaves a font that draws only boxes. A
 * glyph request rounds the size and looks in the font's own cache; on a miss it takes coverage
 * from a process-wide cache and copies it into this font's atlas. The file bytes must outlive both
 * the face data and the coverage cache, whose keys are addresses inside them.
 */
#include "text/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <unordered_map>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/Format.h"
#include "core/Log.h"
#include "core/StartupTimeline.h"
#include "core/Text.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

namespace eng {

// A font file's bytes. On the desktop the file is mapped, not read: a CJK font is megabytes, of
// which the start screen needs the pages of a dozen glyphs.
struct Font::FileBytes {
    const unsigned char* data = nullptr;
    std::size_t size = 0;
    std::vector<unsigned char> read;  // when not mapped
    void* mapping = nullptr;

    // Not copyable: data points into the mapping or the vector of this very object, and two owners
    // of one mapping would both unmap it.
    FileBytes() = default;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes() {
#ifndef __EMSCRIPTEN__
        if (mapping) munmap(mapping, size);
#endif
    }
};

namespace {

// False sends the caller on to ReadWhole. That is the only outcome under Emscripten, and also the
// one for an empty file, which mmap cannot map.
bool MapFile(const std::string& path, Font::FileBytes& bytes) {
#ifdef __EMSCRIPTEN__
    (void)path;
    (void)bytes;
    return false;
#else
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    void* mapping = MAP_FAILED;
    if (fstat(fd, &info) == 0 && info.st_size > 0)
        mapping = mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping stays valid after the descriptor is closed.
    close(fd);
    if (mapping == MAP_FAILED) return false;
    bytes.mapping = mapping;
    bytes.data = static_cast<const unsigned char*>(mapping);
    bytes.size = static_cast<std::size_t>(info.st_size);
    return true;
#endif
}

bool ReadWhole(const std::string& path, Font::FileBytes& bytes) {
    // Opened at the end so that tellg gives the length; the seek then goes back for the read.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    bytes.read.resize(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.read.data()), static_cast<std::streamsize>(bytes.read.size()))) return false;
    bytes.data = bytes.read.data();
    bytes.size = bytes.read.size();
    return true;
}

// Font files are large and never change, so every engine shares what was read once.
std::shared_ptr<const Font::FileBytes> ReadFontFile(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<const Font::FileBytes>> files;
    auto it = files.find(path);
    if (it != files.end()) return it->second;
    auto bytes = std::make_shared<Font::FileBytes>();
    // A failure is not stored, so a later call tries the file again.
    if (!MapFile(path, *bytes) && !ReadWhole(path, *bytes)) return nullptr;
    files.emplace(path, bytes);
    return bytes;
}

std::string FileStem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    std::string stem = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = stem.find_last_of('.');
    // A leading dot belongs to the name: ".ttf" stays whole, while "a/b.c.ttf" gives "b.c".
    return dot == std::string::npos || dot == 0 ? stem : stem.substr(0, dot);
}

std::string HexCode(char32_t c) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Four digits up to 0xFFFF and six above: 0xE9 gives U+00E9, 0x1F600 gives U+01F600.
    for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) hex += digits[(c >> shift) & 0xF];
    return "U+" + hex;
}

// A glyph's coverage as stb_truetype draws it, kept for the whole process: every engine (each
// headless run makes one) has its own atlas, but the same face draws the same pixels.
struct GlyphBitmap {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, rows top to bottom
};

// The returned reference stays good while the table grows, since an unordered_map does not move
// its elements and nothing is erased here. Blank glyphs are stored too, with empty coverage.
const GlyphBitmap& DrawnGlyph(const stbtt_fontinfo& info, int glyphIndex, int pixelSize, float scale) {
    struct Key {
        const unsigned char* face;
        int glyph, size;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            // Sizes go up to 256 and so fit in the nine bits left free below the shifted glyph
            // index.
            return std::hash<const void*>()(k.face) ^ (static_cast<std::size_t>(k.glyph) << 9) ^ static_cast<std::size_t>(k.size);
        }
    };
    static std::unordered_map<Key, GlyphBitmap, KeyHash> drawn;
    // Font bytes are never freed (see ReadFontFile), so a face's address names it for good.
    const Key key{info.data + info.fontstart, glyphIndex, pixelSize};
    auto it = drawn.find(key);
    if (it != drawn.end()) return it->second;
    GlyphBitmap bitmap;
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&info, glyphIndex, scale, scale, &bitmap.x0, &bitmap.y0, &x1, &y1);
    bitmap.width = x1 - bitmap.x0;
    bitmap.height = y1 - bitmap.y0;
    if (bitmap.width > 0 && bitmap.height > 0) {
        bitmap.coverage.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
        stbtt_MakeGlyphBitmap(&info, bitmap.coverage.data(), bitmap.width, bitmap.height, bitmap.width, scale, scale, glyphIndex);
    }
    return drawn.emplace(key, std::move(bitmap)).first->second;
}

// The fallback box: a hollow rectangle, drawn once and scaled to every size.
constexpr int BoxPixelWidth = 24, BoxPixelHeight = 36, BoxStroke = 3;

}  // namespace

Font::Font(std::string name) : name_(std::move(name)) {}

// Defined here, where stbtt_fontinfo is complete, as deleting it through the unique_ptr requires.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, int faceIndex) {
    const StartupTimeline::Span span("font");
    std::unique_ptr<Font> font(new Font(FileStem(path)));
    // Done before anything can fail, so that the early returns below hand back a font whose box is
    // ready.
    font->ReserveBox();
    font->data_ = ReadFontFile(path);
    // An empty file cannot be mapped but is read without error as zero bytes, hence the size test.
    if (!font->data_ || font->data_->size == 0) {
        Log::Warning("Cannot read font file '" + path + "'; texts are drawn as boxes.");
        return font;
    }
    const unsigned char* bytes = font->data_->data;
    const int offset = stbtt_GetFontOffsetForIndex(bytes, faceIndex);
    auto info = std::make_unique<stbtt_fontinfo>();
    if (offset < 0 || !stbtt_InitFont(info.get(), bytes, offset)) {
        Log::Warning(Format("Font file '{0}' has no usable face {1}; texts are drawn as boxes.", path, faceIndex));
        return font;
    }
    // Set only once the face is usable: the lookups take a null info_ as a face without glyphs.
    // stb_truetype keeps pointing into the file bytes, which data_ holds alive.
    font->info_ = std::move(info);
    // With 1000 units to the em this is 0.001, so an ascent of 880 becomes 0.88 em.
    font->unitScale_ = stbtt_ScaleForMappingEmToPixels(font->info_.get(), 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(font->info_.get(), &ascent, &descent, &lineGap);
    font->metrics_ = {ascent * font->unitScale_, descent * font->unitScale_, lineGap * font->unitScale_};
    return font;
}

// The box stands on the baseline, its top equal to its height, with the same margin on both sides:
// 0.08 + 0.44 + 0.08 makes the advance of 0.6 em.
void Font::ReserveBox() {
    box_.missing = true;
    box_.atlasWidth = BoxPixelWidth;
    box_.atlasHeight = BoxPixelHeight;
    box_.left = 0.08f;
    box_.top = 0.72f;
    box_.width = 0.44f;
    box_.height = 0.72f;
    box_.advance = 0.6f;
    atlas_.Reserve(BoxPixelWidth, BoxPixelHeight, box_.atlasX, box_.atlasY);
    for (int y = 0; y < BoxPixelHeight; ++y)
        for (int x = 0; x < BoxPixelWidth; ++x) {
            const bool edge = x < BoxStroke || y < BoxStroke || x >= BoxPixelWidth - BoxStroke ||
                              y >= BoxPixelHeight - BoxStroke;
            *atlas_.PixelAt(box_.atlasX + x, box_.atlasY + y) = edge ? 255 : 0;
        }
}

bool Font::HasGlyph(char32_t codePoint) const {
    // Index 0 is TrueType's missing glyph, so it counts as absent here and in the lookups below.
    return info_ && stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint)) != 0;
}

float Font::Advance(char32_t codePoint) const {
    const int index = info_ ? stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint)) : 0;
    if (index == 0) return codePoint == U'\u3000' ? 1.0f : 0.25f;
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), index, &advance, &bearing);
    return advance * unitScale_;
}

const Glyph& Font::GetGlyph(char32_t codePoint, float size) {
    // A size of 17.4 is rasterized at 17 and one of 300 at 256; the caller still multiplies the em
    // measurements by the exact size.
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size)), 1, MaximumRasterSize);
    const std::uint64_t key = (static_cast<std::uint64_t>(codePoint) << 16) | static_cast<std::uint64_t>(pixelSize);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second;
    const StartupTimeline::Span span("glyphs");

    const int index = info_ ? stbtt_FindGlyphIndex(info_.get(), static_cast<int>(codePoint)) : 0;
    if (index == 0) {
        if (warnedMissing_.insert(codePoint).second) {
            std::string character;
            AppendUtf8(character, codePoint);
            Log::Warning("Font '" + name_ + "' has no glyph for '" + character + "' (" + HexCode(codePoint) +
                         "); a box is drawn instead.");
        }
        // The box is cached for this size as well, while the warning set goes by character alone,
        // so another size brings no second warning.
        return glyphs_.emplace(key, box_).first->second;
    }
    return glyphs_.emplace(key, Rasterize(index, pixelSize)).first->second;
}

Glyph Font::Rasterize(int glyphIndex, int pixelSize) {
    const float scale = unitScale_ * static_cast<float>(pixelSize);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info_.get(), glyphIndex, &advance, &bearing);
    Glyph glyph;
    glyph.advance = advance * unitScale_;
    const GlyphBitmap& drawn = DrawnGlyph(*info_, glyphIndex, pixelSize, scale);
    const int x0 = drawn.x0, y0 = drawn.y0, w = drawn.width, h = drawn.height;
    if (w <= 0 || h <= 0) return glyph;  // nothing to draw (a blank glyph)
    // Reserving may grow the atlas and move its storage, so pixel pointers are taken only
    // afterwards.
    if (!atlas_.Reserve(w, h, glyph.atlasX, glyph.atlasY)) {
        if (!atlasFullWarned_) {
            atlasFullWarned_ = true;
            Log::Warning("The glyph atlas of font '" + name_ + "' is full; further glyphs are drawn as boxes.");
        }
        // The box keeps the real advance, so a full atlas does not change line widths. GetGlyph
        // caches the result, and the character stays a box at this size.
        Glyph box = box_;
        box.advance = glyph.advance;
        return box;
    }
    // Coverage rows lie w bytes apart but atlas rows a whole atlas width apart, so each row is
    // copied by itself.
    for (int row = 0; row < h; ++row)
        std::copy_n(drawn.coverage.data() + static_cast<std::size_t>(row) * static_cast<std::size_t>(w), w,
                    atlas_.PixelAt(glyph.atlasX, glyph.atlasY + row));
    const float perPixel = 1.0f / static_cast<float>(pixelSize);
    glyph.atlasWidth = w;
    glyph.atlasHeight = h;
    glyph.left = static_cast<float>(x0) * perPixel;
    // The bitmap box counts y downward from the baseline, hence the sign: y0 of -12 at 16 pixels
    // puts the top at 0.75 em.
    glyph.top = static_cast<float>(-y0) * perPixel;
    glyph.width = static_cast<float>(w) * perPixel;
    glyph.height = static_cast<float>(h) * perPixel;
    return glyph;
}

}  // namespace eng
