/*
 * Fits a screen-space overlay canvas to the window and finds the root canvas above an object.
 * Awake makes sure there is a RectTransform first, because FitToScreen returns without effect when
 * there is none. FitToScreen then takes its scale from ScaleFactor and gives the rectangle the
 * window's size in scaled units. Enabling and disabling enters and removes the canvas in the UI
 * system.
 */
#include "ui/Canvas.h"

#include <cmath>

#include "core/Engine.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace eng {

float Canvas::ScaleFactor() const {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return 1.0f;
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    const float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    if (w <= 0.0f || h <= 0.0f) return 1.0f;
    const float logWidth = std::log2(w / referenceResolution.x);
    const float logHeight = std::log2(h / referenceResolution.y);
    // Blending logarithms lets doubling and halving cancel. A 3840x540 window against 1920x1080
    // gives 1 and -1, so a match of 0.5 yields scale 1, where averaging 2 and 0.5 would give 1.25.
    return std::exp2(Lerp(logWidth, logHeight, Clamp01(matchWidthOrHeight)));
}

void Canvas::FitToScreen() {
    if (renderMode != CanvasRenderMode::ScreenSpaceOverlay) return;
    RectTransform* rect = GetComponent<RectTransform>();
    if (!rect) return;
    const float scale = ScaleFactor();
    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    Transform& t = GetTransform();
    // Only write what differs: each write re-applies the layout below.
    if (t.LocalScale() != Vec3(scale, scale, 1.0f)) t.SetLocalScale(Vec3(scale, scale, 1.0f));
    if (t.LocalRotation() != QuatIdentity) t.SetLocalRotation(QuatIdentity);
    if (rect->AnchorMin() != Vec2(0.0f) || rect->AnchorMax() != Vec2(0.0f)) rect->SetAnchors(Vec2(0.0f), Vec2(0.0f));
    if (rect->Pivot() != Vec2(0.5f)) rect->SetPivot(Vec2(0.5f));
    // A 2560x1440 window with the default settings has scale 1.333, so the rectangle becomes
    // 1920x1080.
    if (rect->SizeDelta() != screen / scale) rect->SetSizeDelta(screen / scale);
    const Transform* parent = t.GetParent();
    const Vec3 centre(screen * 0.5f, 0.0f);
    // The centre is a world position, so a parent's transform has to be undone before it can serve
    // as a local one.
    const Vec2 local(parent ? parent->InverseTransformPoint(centre) : centre);
    if (rect->AnchoredPosition() != local) rect->SetAnchoredPosition(local);
}

bool Canvas::IsRootCanvas() const {
    if (root_.version != detail::hierarchyVersion) {
        root_.isRoot = RootCanvasOf(GetGameObject()) == this;
        root_.version = detail::hierarchyVersion;
    }
    return root_.isRoot;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk goes on past the first match, so a higher enabled canvas replaces a lower one. The
    // result is null when none is enabled.
    for (const Transform* t = &object.GetTransform(); t; t = t->GetParent())
        if (Canvas* c = t->GetGameObject().GetComponent<Canvas>(); c && c->IsEnabled()) root = c;
    return root;
}

void Canvas::ForceUpdateCanvases() { UiSystem::Get().Refresh(); }

void Canvas::Awake() {
    if (!GetComponent<RectTransform>()) GetGameObject().AddComponent<RectTransform>();
    FitToScreen();
}

void Canvas::OnEnable() { UiSystem::Get().Register(this); }

void Canvas::OnDisable() { UiSystem::Get().Unregister(this); }

}  // namespace eng
