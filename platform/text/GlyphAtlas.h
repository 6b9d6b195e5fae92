#pragma once
#include <cstdint>
#include <vector>

namespace eng {

// One-channel coverage texture that glyphs are rasterized into as they are first needed. It lives
// on the CPU; the renderer uploads it whenever it is dirty. Rows run top to bottom.
class GlyphAtlas {
public:
    static constexpr int InitialSize = 1024;
    static constexpr int MaximumSize = 4096;

    GlyphAtlas();

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    std::uint8_t* PixelAt(int x, int y) { return pixels_.data() + static_cast<std::size_t>(y) * width_ + x; }

    // Reserves a w x h block (with a free border) and returns its top-left corner. When the atlas
    // is full it doubles (keeping every placed block where it is) up to MaximumSize; false after that.
    bool Reserve(int w, int h, int& x, int& y);

    // Set whenever pixels change; the renderer clears it after uploading.
    bool IsDirty() const { return dirty_; }
    void MarkDirty() { dirty_ = true; }
    void ClearDirty() { dirty_ = false; }
    // Changes whenever the size changes, which moves every texture coordinate.
    std::uint32_t SizeVersion() const { return sizeVersion_; }
    // Growths of every atlas so far: texts laid out before one must be laid out again.
    static std::uint64_t GrowthCount() { return growthCount_; }

private:
    void Grow();

    int width_ = InitialSize;
    int height_ = InitialSize;
    std::vector<std::uint8_t> pixels_;
    // Shelf packing: blocks fill the current row left to right; a new row starts below the tallest.
    int shelfX_ = 0;
    int shelfY_ = 0;
    int shelfHeight_ = 0;
    bool dirty_ = true;
    std::uint32_t sizeVersion_ = 0;
    static inline std::uint64_t growthCount_ = 0;
};

}  // namespace eng
