/*
 * Connects a drawable to its object's rectangle from Awake to OnDestroy and tells the UI system
 * when it is enabled or disabled.
 */
#include "ui/Graphic.h"

#include "core/GameObject.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace eng {

// Setting an equal colour returns early, so OnColorChanged runs only for a real change, including
// one through SetAlpha.
void Graphic::SetColor(Vec4 color) {
    if (color == color_) return;
    color_ = color;
    OnColorChanged();
}

void Graphic::SetAlpha(float alpha) { SetColor(Vec4(color_.r, color_.g, color_.b, alpha)); }

RectTransform* Graphic::GetRect() const { return RectTransform::Of(GetGameObject()); }

Canvas* Graphic::GetCanvas() const { return Canvas::RootCanvasOf(GetGameObject()); }

void Graphic::Awake() { RectTransform::Attach(*this); }

void Graphic::OnEnable() { UiSystem::Get().MarkChanged(*this); }

void Graphic::OnDisable() { UiSystem::Get().MarkChanged(*this); }

void Graphic::OnDestroy() {
    if (RectTransform* rect = GetRect()) rect->Detach(*this);
}

}  // namespace eng
