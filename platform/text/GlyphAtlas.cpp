/*
 * Packs blocks into rows of a sheet with one byte per pixel. Reserving tries the current row, then
 * a new one, and doubles the sheet until the block fits or the size limit stops it; growing copies
 * the pixels and leaves their coordinates as they were.
 */
#include "text/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

namespace eng {

namespace {
constexpr int Border = 1;  // keeps bilinear sampling from bleeding into the neighbour
}

GlyphAtlas::GlyphAtlas() : pixels_(static_cast<std::size_t>(width_) * height_, 0) {}

bool GlyphAtlas::Reserve(int w, int h, int& x, int& y) {
    // The border is added on the right and bottom only: a 24 by 36 block takes up 25 by 37.
    const int bw = w + Border, bh = h + Border;
    for (;;) {
        if (bw > width_) {
            if (width_ >= MaximumSize) return false;
            Grow();
            continue;
        }
        if (shelfX_ + bw > width_) {
            shelfY_ += shelfHeight_;
            shelfX_ = 0;
            shelfHeight_ = 0;
        }
        if (shelfY_ + bh <= height_) break;
        if (width_ >= MaximumSize) return false;
        Grow();
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += bw;
    shelfHeight_ = std::max(shelfHeight_, bh);
    dirty_ = true;
    return true;
}

void GlyphAtlas::Grow() {
    ++growthCount_;
    const int newWidth = width_ * 2, newHeight = height_ * 2;
    std::vector<std::uint8_t> grown(static_cast<std::size_t>(newWidth) * newHeight, 0);
    // Copied row by row, since doubling the width changes where each row starts.
    for (int row = 0; row < height_; ++row)
        std::memcpy(grown.data() + static_cast<std::size_t>(row) * newWidth,
                    pixels_.data() + static_cast<std::size_t>(row) * width_, static_cast<std::size_t>(width_));
    pixels_.swap(grown);
    width_ = newWidth;
    height_ = newHeight;
    dirty_ = true;
    ++sizeVersion_;
}

}  // namespace eng
