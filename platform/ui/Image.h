#pragma once
#include "core/Object.h"
#include "ui/Graphic.h"
#include "ui/Sprite.h"
#include "ui/UiRect.h"

namespace eng {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical };

// A sprite, or a plain colour without one, stretched over the object's rectangle.
class Image final : public ComponentBase<Image, Graphic> {
public:
    Ref<Sprite> sprite;
    ImageType type = ImageType::Simple;
    // Filled images show `fillAmount` (0..1) of themselves, from the left or bottom edge
    // (fillOrigin 0) or from the right or top edge (fillOrigin 1).
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1.0f;
    // Fits the sprite inside the rectangle without stretching, placed by the pivot.
    bool preserveAspect = false;

    // Where the quad goes, in the object's local space.
    UiRect DrawRect() const;
    // The part of the sprite the quad shows, in 0..1 texture coordinates (v up).
    UiRect UvRect() const;
};

}  // namespace eng
