/*
 * Lines up a group's children along one axis and writes their anchors, sizes and positions. Rows
 * and columns share the same code, which indexes vectors by the along and across axes. SetLayout
 * counts the children, then sums their slots, then places them; the last two passes must size
 * slots alike, or the alignment would be off. The group attaches to its RectTransform in Awake and
 * detaches in OnDestroy.
 */
#include "ui/LayoutGroup.h"

#include <algorithm>

#include "core/GameObject.h"
#include "ui/RectTransform.h"
#include "ui/UiSystem.h"

namespace eng {

namespace {
// Null means the child takes neither a slot nor spacing, so every pass must filter through here.
RectTransform* LaidOutChild(const Transform* child) {
    const GameObject& go = child->GetGameObject();
    return go.ActiveSelf() ? RectTransform::Of(go) : nullptr;
}
}  // namespace

void LayoutGroup::Awake() { RectTransform::Attach(*this); }

void LayoutGroup::OnEnable() { UiSystem::Get().MarkChanged(*this); }

void LayoutGroup::OnDisable() { UiSystem::Get().MarkChanged(*this); }

void LayoutGroup::OnDestroy() {
    if (RectTransform* rect = RectTransform::Of(GetGameObject())) rect->Detach(*this);
}

void LayoutGroup::SetLayout() {
    if (const RectTransform* self = RectTransform::Of(GetGameObject())) SetLayout(self->Rect());
}

void LayoutGroup::SetLayout(const UiRect& rect) {
    const bool vertical = IsVertical();
    const int along = vertical ? 1 : 0, across = 1 - along;
    const Vec2 room(rect.width - padding.left - padding.right, rect.height - padding.top - padding.bottom);
    const bool controlAlong = vertical ? childControlHeight : childControlWidth;
    const bool controlAcross = vertical ? childControlWidth : childControlHeight;
    // 0 at the start edge (left, top), 1 at the end edge.
    const float alignAlong = 0.5f * static_cast<float>(vertical ? VerticalPart(childAlignment) : HorizontalPart(childAlignment));
    const float alignAcross = 0.5f * static_cast<float>(vertical ? HorizontalPart(childAlignment) : VerticalPart(childAlignment));

    int count = 0;
    for (const Transform* child : GetTransform().Children())
        if (LaidOutChild(child)) ++count;
    // Also keeps the division for the share below from dividing by zero.
    if (count == 0) return;
    const float gaps = spacing * static_cast<float>(count - 1);
    const float share = (room[along] - gaps) / static_cast<float>(count);
    float total = gaps;
    for (const Transform* child : GetTransform().Children())
        if (RectTransform* r = LaidOutChild(child)) {
            const float own = r->SizeWithin(rect.Size())[along];
            total += childForceExpand ? std::max(own, share) : own;
        }

    // In a row 320 wide with spacing 10, three children have a share of 100. Own widths of 50, 50
    // and 160 with forced expansion give slots of 100, 100 and 160, a total of 380. Centred, the
    // cursor starts at -30, so the overflow is equal on both sides.
    float cursor = (room[along] - total) * alignAlong;
    for (const Transform* child : GetTransform().Children()) {
        RectTransform* r = LaidOutChild(child);
        if (!r) continue;
        Vec2 size = r->SizeWithin(rect.Size());
        const float slot = childForceExpand ? std::max(size[along], share) : size[along];
        // A child whose size is not controlled keeps its own and is aligned within its slot
        // instead.
        if (controlAlong) size[along] = slot;
        if (controlAcross) size[across] = room[across];
        Vec2 offset;  // of the child's top-left corner from the padded top-left corner, y down
        offset[along] = cursor + (slot - size[along]) * alignAlong;
        offset[across] = (room[across] - size[across]) * alignAcross;
        cursor += slot + spacing;

        const Vec2 topLeft(padding.left + offset.x, padding.top + offset.y);
        const Vec2 pivot = r->Pivot();
        // Offsets run down from the top-left corner while positions run up, hence the negation. A
        // 100x40 child at offset 10, 10 with a centred pivot goes to 60, -30.
        const Vec2 position(topLeft.x + pivot.x * size.x, -(topLeft.y + (1.0f - pivot.y) * size.y));
        if (r->AnchorMin() != Vec2(0.0f, 1.0f) || r->AnchorMax() != Vec2(0.0f, 1.0f))
            r->SetAnchors(Vec2(0.0f, 1.0f), Vec2(0.0f, 1.0f));
        if (r->SizeDelta() != size) r->SetSizeDelta(size);
        if (r->AnchoredPosition() != position) r->SetAnchoredPosition(position);
    }
}

}  // namespace eng
