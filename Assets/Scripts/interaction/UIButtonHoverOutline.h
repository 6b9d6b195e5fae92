#pragma once
#include "core/GameObject.h"
#include "ui/Outline.h"
#include "ui/PointerEvents.h"

// Shows a screen button's outline only while the pointer is over it.
class UIButtonHoverOutline : public eng::ComponentBase<UIButtonHoverOutline>,
                             public eng::IPointerEnterHandler,
                             public eng::IPointerExitHandler {
public:
    // Authored settings.
    eng::Ref<eng::Outline> outline;  // the one on this object, else the first below it, when empty
    bool hideOutlineOnAwake = true;

    void OnPointerEnter(const eng::PointerEventData&) override { SetOutlineVisible(true); }
    void OnPointerExit(const eng::PointerEventData&) override { SetOutlineVisible(false); }

protected:
    void Awake() override;
    void OnDisable() override { SetOutlineVisible(false); }

private:
    void SetOutlineVisible(bool visible);
};
