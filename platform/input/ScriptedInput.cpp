/*
 * Writes scripted events into the pending snapshot, which the base class hands over at the next
 * poll. Held bits last until released, while press bits and movement are cleared by that poll.
 */
#include "input/ScriptedInput.h"

namespace eng {

// Measured from the pending position, so several moves before one poll add up to the full
// distance.
void ScriptedInput::SetPointerPosition(Vec2 position) { MovePointer(position - pending_.pointerPosition); }

void ScriptedInput::MovePointer(Vec2 delta) {
    pending_.pointerPosition += delta;
    pending_.pointerDelta += delta;
}

void ScriptedInput::PressButton(int button) {
    if (!IsButton(button)) return;
    pending_.buttonsHeld.set(static_cast<std::size_t>(button));
    pending_.buttonsPressed.set(static_cast<std::size_t>(button));
}

void ScriptedInput::ReleaseButton(int button) {
    // Leaves the press bit set: that is how a click within one frame still shows as down and up.
    if (IsButton(button)) pending_.buttonsHeld.reset(static_cast<std::size_t>(button));
}

void ScriptedInput::ClickButton(int button) {
    PressButton(button);
    ReleaseButton(button);
}

void ScriptedInput::PressKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    pending_.keysHeld.set(KeyIndex(key));
    pending_.keysPressed.set(KeyIndex(key));
}

void ScriptedInput::ReleaseKey(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count) pending_.keysHeld.reset(KeyIndex(key));
}

void ScriptedInput::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void ScriptedInput::ApplyCursor(CursorLockMode mode, bool visible) {
    cursorLock_ = mode;
    cursorVisible_ = visible;
}

}  // namespace eng
