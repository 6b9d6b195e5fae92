/*
 * Works out where an image's quad goes and which part of the sprite it shows. DrawRect and UvRect
 * crop through the same helper, so quad and texture lose the same share and a partial fill is not
 * squashed. The aspect fit comes before the crop, so the fill is measured on the fitted picture.
 */
#include "ui/Image.h"

#include "ui/RectTransform.h"

namespace eng {

namespace {
float Fill(const Image& image) { return image.type == ImageType::Filled ? Clamp01(image.fillAmount) : 1.0f; }

// Keeps the part of a rectangle that the image's fill shows.
void CropToFill(const Image& image, UiRect& r) {
    const float amount = Fill(image);
    float& start = image.fillMethod == FillMethod::Horizontal ? r.x : r.y;
    float& length = image.fillMethod == FillMethod::Horizontal ? r.width : r.height;
    // The start moves before the length shrinks: a width of 200 filled to 0.25 starts 150 further
    // on and is 50 wide.
    if (image.fillOrigin == 1) start += length * (1.0f - amount);
    length *= amount;
}
}  // namespace

UiRect Image::DrawRect() const {
    const RectTransform* rect = GetRect();
    UiRect r = rect ? rect->Rect() : UiRect{};
    const Sprite* s = sprite.Get();
    if (preserveAspect && s && s->Width() > 0 && s->Height() > 0 && r.width > 0.0f && r.height > 0.0f) {
        const float spriteAspect = static_cast<float>(s->Width()) / static_cast<float>(s->Height());
        const Vec2 pivot = rect->Pivot();
        if (r.width / r.height > spriteAspect) {
            const float w = r.height * spriteAspect;
            // The pivot shares out the spare width: a square sprite in a 400x100 rectangle moves
            // by 150 at pivot 0.5.
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            const float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    CropToFill(*this, r);
    return r;
}

UiRect Image::UvRect() const {
    UiRect uv{0.0f, 0.0f, 1.0f, 1.0f};
    CropToFill(*this, uv);
    return uv;
}

}  // namespace eng
