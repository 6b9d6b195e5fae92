#pragma once
#include "core/Component.h"
#include "core/Math.h"

namespace eng {

enum class CanvasRenderMode {
    ScreenSpaceOverlay,  // covers the window, drawn over the 3D view; world units are screen pixels
    WorldSpace,          // a rectangle placed in the 3D scene (the table's screen); not pointer-tested
};

// The root of a UI hierarchy; draws its graphics in hierarchy order (later siblings on top).
// An overlay canvas takes the window's size divided by its scale factor, which scales the
// reference resolution to the window: 2^lerp(log2(w / refW), log2(h / refH), matchWidthOrHeight).
class Canvas final : public ComponentBase<Canvas> {
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;  // higher canvases draw on top
    Vec2 referenceResolution{1920.0f, 1080.0f};
    // 0 follows the width, 1 the height. A landscape layout follows the height so that it always
    // fits vertically on wider phones.
    float matchWidthOrHeight = 1.0f;

    float ScaleFactor() const;
    // An overlay canvas: sizes and places its rectangle to cover the window.
    void FitToScreen();
    bool IsRootCanvas() const;

    // The topmost canvas on or above the object.
    static Canvas* RootCanvasOf(const GameObject& object);
    // Runs the UI pass now (layout, text geometry, draw list) instead of at the end of the frame.
    static void ForceUpdateCanvases();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    // Whether this is a root canvas, as of detail::hierarchyVersion; a copy asks afresh.
    struct RootCache {
        bool isRoot = false;
        std::uint64_t version = 0;
        RootCache() = default;
        RootCache(const RootCache&) {}
        RootCache& operator=(const RootCache&) { return *this; }
    };
    mutable RootCache root_;
};

}  // namespace eng
