/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle, and writes the pivot's
 * place to the Transform's local x and y. Most setters first take in any outside move, then change
 * a field and call Apply, which places this object and the RectTransforms under it and marks the
 * UI changed. The UI pass calls ApplyWithin instead, handing down the parent rectangle it has
 * already worked out. Both ways share appliedLocal_ and hasApplied_, which tell an outside move
 * from this class's own last write.
 */
#include "ui/RectTransform.h"

#include <algorithm>
#include <typeinfo>

#include "core/GameObject.h"
#include "core/Log.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Graphic.h"
#include "ui/LayoutGroup.h"
#include "ui/UiSystem.h"

namespace eng {

RectTransform* RectTransform::Of(const GameObject& object) {
    // The class is final, so an exact type test finds it, far cheaper than a dynamic cast.
    static const std::uint32_t id = detail::DynamicTypeId(typeid(RectTransform));
    for (const auto& c : object.Components())
        if (c->TypeId() == id) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

namespace {
const RectTransform* ParentRect(const Transform& t) {
    const Transform* parent = t.GetParent();
    return parent ? RectTransform::Of(parent->GetGameObject()) : nullptr;
}

// Adds a RectTransform where there is none, so attaching a UI part to a plain object makes it a
// layout object.
RectTransform& RectOf(Component& part) {
    RectTransform* rect = RectTransform::Of(part.GetGameObject());
    return rect ? *rect : *part.GetGameObject().AddComponent<RectTransform>();
}
}  // namespace

void RectTransform::Attach(Graphic& graphic) {
    Parts& parts = RectOf(graphic).parts_;
    // The first graphic keeps the slot until it is detached. Groups, layouts and buttons differ: a
    // later one replaces the earlier.
    if (parts.graphic && parts.graphic != &graphic) {
        Log::Warning("UI object '" + graphic.GetName() + "' already has a graphic; a second one is not drawn.", &graphic);
        return;
    }
    parts.graphic = &graphic;
}

void RectTransform::Attach(CanvasGroup& group) { RectOf(group).parts_.group = &group; }

void RectTransform::Attach(LayoutGroup& layout) { RectOf(layout).parts_.layout = &layout; }

void RectTransform::Attach(Button& button) { RectOf(button).parts_.button = &button; }

// Clears a slot only if it still holds this part, so a second graphic that was turned away can
// detach without removing the one being drawn.
void RectTransform::Detach(const Component& part) {
    if (parts_.graphic == &part) parts_.graphic = nullptr;
    if (parts_.group == &part) parts_.group = nullptr;
    if (parts_.layout == &part) parts_.layout = nullptr;
    if (parts_.button == &part) parts_.button = nullptr;
}

void RectTransform::OnEnable() { Changed(); }

void RectTransform::OnDisable() { Changed(); }

void RectTransform::Changed() { UiSystem::Get().MarkChanged(*this); }

Vec2 RectTransform::ParentSize() const {
    const RectTransform* parent = ParentRect(GetTransform());
    return parent ? parent->Size() : Vec2(0.0f);
}

// Example along x: a parent from -100 with width 200, anchors 0 and 0.5 and pivot 0.5 give the
// fraction 0.25, so the reference is -100 + 200 * 0.25 = -50.
Vec2 RectTransform::AnchorReferenceWithin(const UiRect& parentRect) const {
    const Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_) * pivot_;
    return parentRect.Min() + parentRect.Size() * anchor;
}

Vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect(GetTransform());
    return parent ? AnchorReferenceWithin(parent->Rect()) : Vec2(0.0f);
}

void RectTransform::AdoptExternalMove(Vec2 anchorReference) const {
    const Vec3 local = GetTransform().LocalPosition();
    const Vec2 current(local.x, local.y);
    // Exact comparison works because appliedLocal_ holds the very floats last written. Before the
    // first write there is nothing to compare with, so the Transform's position is not taken over.
    if (hasApplied_ && current != appliedLocal_) {
        anchoredPosition_ = current - anchorReference;
        appliedLocal_ = current;
    }
}

// Compares before calling AnchorReference, which works out sizes up the chain of parents; an
// object that has not moved skips that cost.
void RectTransform::AdoptExternalMove() const {
    const Vec3 local = GetTransform().LocalPosition();
    if (hasApplied_ && (local.x != appliedLocal_.x || local.y != appliedLocal_.y)) AdoptExternalMove(AnchorReference());
}

Vec2 RectTransform::AnchoredPosition() const {
    AdoptExternalMove();
    return anchoredPosition_;
}

UiRect RectTransform::ApplyWithin(const UiRect* parentRect) {
    const Vec2 reference = parentRect ? AnchorReferenceWithin(*parentRect) : Vec2(0.0f);
    // Must come before the write below, which would otherwise overwrite an outside move. Local z
    // is left as it is.
    AdoptExternalMove(reference);
    Transform& t = GetTransform();
    Vec3 local = t.LocalPosition();
    const Vec2 position = reference + anchoredPosition_;
    if (local.x != position.x || local.y != position.y) {
        local.x = position.x;
        local.y = position.y;
        t.SetLocalPosition(local);
    }
    appliedLocal_ = position;
    hasApplied_ = true;
    const Vec2 size = SizeWithin(parentRect ? parentRect->Size() : Vec2(0.0f));
    const Vec2 min = -size * pivot_;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::ApplySelf() {
    const RectTransform* parent = ParentRect(GetTransform());
    if (parent) {
        const UiRect parentRect = parent->Rect();
        ApplyWithin(&parentRect);
    } else {
        ApplyWithin(nullptr);
    }
}

void RectTransform::Apply() {
    ApplySelf();
    // The walk stops at a child without a RectTransform. Rectangles below such a child have an
    // empty parent rectangle, so a change here does not affect their layout.
    for (Transform* child : GetTransform().Children())
        if (RectTransform* rect = Of(child->GetGameObject())) rect->Apply();
    Changed();
}

void RectTransform::SetAnchorMin(Vec2 v) {
    AdoptExternalMove();
    anchorMin_ = v;
    Apply();
}

void RectTransform::SetAnchorMax(Vec2 v) {
    AdoptExternalMove();
    anchorMax_ = v;
    Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    // Adoption needs the old anchors. With a parent from -100 to 100, anchors at 0.5 and an
    // outside move to x 30, the anchored position becomes 30; anchors at 0 then place the object
    // at -70. Adopting afterwards would give 130 and leave it at 30.
    AdoptExternalMove();
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
}

void RectTransform::SetPivot(Vec2 v) {
    AdoptExternalMove();
    pivot_ = v;
    Apply();
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
    anchoredPosition_ = v;
    hasApplied_ = false;  // the new value wins over any outside move
    Apply();
}

void RectTransform::SetSizeDelta(Vec2 v) {
    AdoptExternalMove();
    sizeDelta_ = v;
    Apply();
}

Vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - sizeDelta_ * pivot_; }

Vec2 RectTransform::OffsetMax() const { return AnchoredPosition() + sizeDelta_ * (Vec2(1.0f) - pivot_); }

// Moves the lower-left edges and keeps the upper-right ones. With pivot 0.5, size delta 100 and
// position 0 the offsets are -50 and 50; setting -30 shifts by 20, giving size delta 80 and
// position 10, hence offsets -30 and 50. OffsetMin() also adopts an outside move, so
// anchoredPosition_ is current when it is read below.
void RectTransform::SetOffsetMin(Vec2 v) {
    const Vec2 shift = v - OffsetMin();
    sizeDelta_ -= shift;
    SetAnchoredPosition(anchoredPosition_ + shift * (Vec2(1.0f) - pivot_));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    const Vec2 shift = v - OffsetMax();
    sizeDelta_ += shift;
    SetAnchoredPosition(anchoredPosition_ + shift * pivot_);
}

// Writes the fields directly so that the hierarchy is applied once, at the end. An outside move
// not yet adopted is dropped.
void RectTransform::Stretch() {
    anchorMin_ = Vec2(0.0f);
    anchorMax_ = Vec2(1.0f);
    sizeDelta_ = Vec2(0.0f);
    // With zero size delta, zero offsets need the pivot exactly on the anchor reference.
    SetAnchoredPosition(Vec2(0.0f));
}

// Nothing is cached: each call climbs through the parents until one has no RectTransform, where
// the parent size counts as zero.
Vec2 RectTransform::Size() const { return SizeWithin(ParentSize()); }

// With a parent 200 wide and anchors 0 and 0.5, the anchors already give 100, so a size of 120
// needs a size delta of 20.
void RectTransform::SetSize(Vec2 size) { SetSizeDelta(size - ParentSize() * (anchorMax_ - anchorMin_)); }

UiRect RectTransform::Rect() const {
    const Vec2 size = Size();
    const Vec2 min = -size * pivot_;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vec3 corners[4]) const {
    const UiRect r = Rect();
    const Transform& t = GetTransform();
    corners[0] = t.TransformPoint(Vec3(r.x, r.y, 0.0f));
    corners[1] = t.TransformPoint(Vec3(r.x, r.y + r.height, 0.0f));
    corners[2] = t.TransformPoint(Vec3(r.x + r.width, r.y + r.height, 0.0f));
    corners[3] = t.TransformPoint(Vec3(r.x + r.width, r.y, 0.0f));
}

UiRect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    Vec2 min(c[0]), max(c[0]);
    // All four corners count, since rotation can make any of them the extreme: a square of side
    // 100 turned by 45 degrees has bounds about 141 wide.
    for (const Vec3& p : c) {
        min = glm::min(min, Vec2(p));
        max = glm::max(max, Vec2(p));
    }
    return {min.x, min.y, max.x - min.x, max.y - min.y};
}

bool RectTransform::ContainsWorldPoint(Vec2 point) const {
    const Transform& t = GetTransform();
    // The point takes the pivot's world z, which puts it in the plane of a rectangle that is not
    // tilted; the local z is then ignored.
    const Vec3 local = t.InverseTransformPoint(Vec3(point, t.Position().z));
    return Rect().Contains(Vec2(local));
}

}  // namespace eng
