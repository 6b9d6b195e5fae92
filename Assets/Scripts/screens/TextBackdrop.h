#pragma once
#include "core/GameObject.h"
#include "core/Math.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

// A plate behind a top-aligned label: shown while the label shows something, sized to its lines
// plus a margin. It sits on an earlier sibling of the label so that it is drawn first.
class TextBackdrop : public eng::ComponentBase<TextBackdrop> {
public:
    // Authored settings.
    eng::Ref<eng::Text> target;
    eng::Vec2 padding{28.0f, 14.0f};

protected:
    void LateUpdate() override;

private:
    void Show(bool shown);
};
