#pragma once
#include "core/Component.h"
#include "text/TextStyle.h"
#include "ui/UiRect.h"

namespace eng {

struct LayoutPadding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Lines up the active children that have a RectTransform in a row or a column, in sibling order,
// inside the padded rectangle. Each child gets a slot along the line: its own length, or with
// childForceExpand an equal share of the room (at least its own length). A child whose size is
// controlled along an axis is sized to its slot (along the line) or to the whole room (across it);
// otherwise it keeps its size and sits in its slot by childAlignment, which also places the whole
// line when it is shorter than the room. Children are anchored at the parent's top-left corner.
// Runs in the UI pass.
class LayoutGroup : public Component {
public:
    LayoutPadding padding;
    float spacing = 0.0f;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpand = false;

    // Places the children now.
    void SetLayout();
    // The same, with the group's own rectangle already known (the UI pass).
    void SetLayout(const UiRect& rect);

protected:
    virtual bool IsVertical() const = 0;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
};

class HorizontalLayoutGroup final : public ComponentBase<HorizontalLayoutGroup, LayoutGroup> {
protected:
    bool IsVertical() const override { return false; }
};

class VerticalLayoutGroup final : public ComponentBase<VerticalLayoutGroup, LayoutGroup> {
protected:
    bool IsVertical() const override { return true; }
};

}  // namespace eng
