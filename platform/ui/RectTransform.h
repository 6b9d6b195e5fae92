#pragma once
#include "core/Component.h"
#include "core/Math.h"
#include "ui/UiRect.h"

namespace eng {

class Button;
class CanvasGroup;
class Graphic;
class LayoutGroup;

// The layout rectangle of a UI object, placed in its parent's rectangle:
//   anchors (fractions of the parent rectangle) give the anchor rectangle;
//   size = parent size * (anchorMax - anchorMin) + sizeDelta;
//   the pivot (a fraction of the own rectangle) sits at the anchor reference point
//   lerp(anchorMin, anchorMax, pivot) plus anchoredPosition.
// The object's Transform is the pivot: its local x and y follow these settings, and a move of the
// Transform made from outside (a world position set directly) is taken into anchoredPosition.
// Under an object without a RectTransform the parent rectangle is empty, at the parent's origin.
class RectTransform final : public ComponentBase<RectTransform> {
public:
    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 AnchoredPosition() const;
    Vec2 SizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);

    // Edges relative to the anchor rectangle: lower-left and upper-right.
    Vec2 OffsetMin() const;
    Vec2 OffsetMax() const;
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    // Fills the whole parent: anchors (0,0)-(1,1), zero offsets.
    void Stretch();

    Vec2 Size() const;
    // Sets the size keeping the anchors (adjusts sizeDelta).
    void SetSize(Vec2 size);
    // The rectangle in the object's own space (pivot at the origin).
    UiRect Rect() const;
    // Corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec3 corners[4]) const;
    // Bounds of the world corners (screen pixels under an overlay canvas).
    UiRect WorldRect() const;
    // True when the world point, brought into the own space, lies in Rect().
    bool ContainsWorldPoint(Vec2 point) const;

    // Brings the Transform of this object and of every RectTransform below it in line.
    void Apply();
    // This object only, inside the parent's rectangle (null: no parent rectangle), as the UI pass
    // walks down the hierarchy. Returns the own Rect().
    UiRect ApplyWithin(const UiRect* parentRect);
    // The size inside a parent of `parentSize`.
    Vec2 SizeWithin(Vec2 parentSize) const { return parentSize * (anchorMax_ - anchorMin_) + sizeDelta_; }

    static RectTransform* Of(const GameObject& object);

    // The UI components of this object, which register themselves on creation so that the UI pass
    // never searches for them. A copy starts empty: the copied components register again.
    struct Parts {
        Graphic* graphic = nullptr;
        CanvasGroup* group = nullptr;
        LayoutGroup* layout = nullptr;
        Button* button = nullptr;
        Parts() = default;
        Parts(const Parts&) {}
        Parts& operator=(const Parts&) { return *this; }
    };
    const Parts& GetParts() const { return parts_; }
    // Finds (or adds) the object's RectTransform and records the part there.
    static void Attach(Graphic& graphic);
    static void Attach(CanvasGroup& group);
    static void Attach(LayoutGroup& layout);
    static void Attach(Button& button);
    void Detach(const Component& part);

protected:
    void Awake() override { ApplySelf(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplySelf();
    Vec2 ParentSize() const;
    Vec2 AnchorReference() const;  // in the parent's space
    Vec2 AnchorReferenceWithin(const UiRect& parentRect) const;
    void AdoptExternalMove() const;
    void AdoptExternalMove(Vec2 anchorReference) const;
    void Changed();

    Vec2 anchorMin_{0.5f};
    Vec2 anchorMax_{0.5f};
    Vec2 pivot_{0.5f};
    mutable Vec2 anchoredPosition_{0.0f};
    Vec2 sizeDelta_{100.0f};
    // The local position this component last wrote, to tell a move made from outside.
    mutable Vec2 appliedLocal_{0.0f};
    mutable bool hasApplied_ = false;
    Parts parts_;
};

}  // namespace eng
