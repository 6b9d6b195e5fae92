#pragma once
#include <cstdint>

#include "core/Component.h"
#include "core/Math.h"
#include "ui/UiRect.h"

namespace eng {

class Canvas;
class RectTransform;

// Something a canvas draws in its object's rectangle: an image or a text. The renderer draws it
// in Color() times Tint() times the alpha of the canvas groups above it.
class Graphic : public Component {
public:
    // Whether pointer hit tests can find it.
    bool raycastTarget = true;

    Vec4 Color() const { return color_; }
    void SetColor(Vec4 color);
    // Keeps red, green and blue.
    void SetAlpha(float alpha);
    // The button transition colour (white when none); kept apart so colour writes never fight it.
    Vec4 Tint() const { return tint_; }
    void SetTint(Vec4 tint) { tint_ = tint; }

    RectTransform* GetRect() const;
    // The root canvas above (or on) this object, if any.
    Canvas* GetCanvas() const;

    // Called by the UI pass before the graphic is listed for drawing, with its rectangle.
    virtual void PrepareDraw(const UiRect&) {}

protected:
    // Registers with the object's RectTransform (adding one when there is none).
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    virtual void OnColorChanged() {}

private:
    friend class UiSystem;

    Vec4 color_{1.0f};
    std::uint64_t presentedToPointer_ = 0;  // the UI system's last presentation that let the pointer find it
    Vec4 tint_{1.0f};
};

}  // namespace eng
