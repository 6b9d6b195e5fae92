#pragma once
#include "core/Object.h"
#include "ui/ClickEvent.h"
#include "ui/Graphic.h"
#include "ui/PointerEvents.h"

namespace eng {

// The tints a button gives its target graphic in each state (applied at once, no fade).
struct ColorBlock {
    Vec4 normalColor{1.0f};
    Vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
};

// A clickable UI element: a click (or submit) on it runs its onClick listeners while it is
// interactable, that is, its own flag is set and no canvas group above it forbids interaction.
class Button final : public ComponentBase<Button>,
                     public IPointerClickHandler,
                     public ISubmitHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler {
public:
    enum class State { Normal, Highlighted, Pressed, Disabled };

    ClickEvent onClick;  // not copied: a cloned button starts without listeners
    ColorBlock colors;
    Ref<Graphic> targetGraphic;  // on creation, if empty: the graphic on the same object

    Button() = default;
    Button(const Button& other);

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    bool IsInteractable() const;
    State CurrentState() const;
    // Tints the target graphic for its state; the UI pass calls it every frame with what the
    // canvas groups above allow, so group changes show without searching for them.
    void ShowState(bool groupsAllowInteraction);

    void OnPointerClick(const PointerEventData& pointer) override;
    void OnSubmit() override;
    void OnPointerEnter(const PointerEventData& pointer) override;
    void OnPointerExit(const PointerEventData& pointer) override;
    void OnPointerDown(const PointerEventData& pointer) override;
    void OnPointerUp(const PointerEventData& pointer) override;

protected:
    void Awake() override;
    void OnEnable() override { RefreshTint(); }
    void OnDisable() override;
    void OnDestroy() override;

private:
    State StateFor(bool groupsAllowInteraction) const;
    void RefreshTint();

    bool interactable_ = true;
    bool hovered_ = false;
    bool pressed_ = false;
};

}  // namespace eng
