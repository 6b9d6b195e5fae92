/*
 * Turns pointer and submit events into a tint on a graphic and into onClick calls. Enter, exit,
 * down and up keep two flags and refresh the tint, which StateFor picks from those flags, the
 * button's own switch and what the canvas groups allow. Clicks ignore the flags and check only
 * whether interaction is allowed at that moment.
 */
#include "ui/Button.h"

#include "core/GameObject.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"

namespace eng {

// The hover and press flags are left at false, so a clone does not look touched.
Button::Button(const Button& other)
    : ComponentBase<Button>(other),
      colors(other.colors),
      targetGraphic(other.targetGraphic),
      interactable_(other.interactable_) {}

void Button::Awake() {
    RectTransform::Attach(*this);
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Button::OnDestroy() {
    if (RectTransform* rect = GetComponent<RectTransform>()) rect->Detach(*this);
}

void Button::SetInteractable(bool interactable) {
    interactable_ = interactable;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return interactable_ && CanvasGroup::StateAt(GetGameObject()).interactable;
}

Button::State Button::StateFor(bool groupsAllowInteraction) const {
    // The order sets the priority: disabled beats pressed, and pressed beats highlighted, so a
    // held button stays pressed even after the pointer leaves it.
    if (!interactable_ || !groupsAllowInteraction) return State::Disabled;
    if (pressed_) return State::Pressed;
    if (hovered_) return State::Highlighted;
    return State::Normal;
}

Button::State Button::CurrentState() const { return StateFor(CanvasGroup::StateAt(GetGameObject()).interactable); }

void Button::RefreshTint() { ShowState(CanvasGroup::StateAt(GetGameObject()).interactable); }

void Button::ShowState(bool groupsAllowInteraction) {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic) return;
    Vec4 tint = colors.normalColor;
    switch (StateFor(groupsAllowInteraction)) {
        case State::Normal: break;
        case State::Highlighted: tint = colors.highlightedColor; break;
        case State::Pressed: tint = colors.pressedColor; break;
        case State::Disabled: tint = colors.disabledColor; break;
    }
    // The multiplier scales alpha too: 0.5 with a multiplier of 2 becomes 1.
    graphic->SetTint(tint * colors.colorMultiplier);
}

void Button::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnSubmit() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::OnPointerEnter(const PointerEventData&) {
    hovered_ = true;
    RefreshTint();
}

void Button::OnPointerExit(const PointerEventData&) {
    hovered_ = false;
    RefreshTint();
}

void Button::OnPointerDown(const PointerEventData&) {
    pressed_ = true;
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Button::OnDisable() {
    // Without this, a button disabled under the pointer could come back highlighted or pressed.
    hovered_ = pressed_ = false;
    RefreshTint();
}

}  // namespace eng
