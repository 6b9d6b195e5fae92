#include "input/ScriptedInput.h"

namespace eng {

namespace {
std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }
}  // namespace

void ScriptedInput::SetPointerPosition(Vec2 position) { MovePointer(position - position_); }

void ScriptedInput::MovePointer(Vec2 delta) {
    position_ += delta;
    pendingDelta_ += delta;
}

void ScriptedInput::PressButton(int button) {
    if (!IsButton(button)) return;
    buttonsHeld_.set(static_cast<std::size_t>(button));
    buttonsPressed_.set(static_cast<std::size_t>(button));
}

void ScriptedInput::ReleaseButton(int button) {
    if (IsButton(button)) buttonsHeld_.reset(static_cast<std::size_t>(button));
}

void ScriptedInput::ClickButton(int button) {
    PressButton(button);
    ReleaseButton(button);
}

void ScriptedInput::PressKey(KeyCode key) {
    if (key == KeyCode::None || key == KeyCode::Count) return;
    keysHeld_.set(Index(key));
    keysPressed_.set(Index(key));
}

void ScriptedInput::ReleaseKey(KeyCode key) {
    if (key != KeyCode::None && key != KeyCode::Count) keysHeld_.reset(Index(key));
}

void ScriptedInput::TapKey(KeyCode key) {
    PressKey(key);
    ReleaseKey(key);
}

void ScriptedInput::Poll(InputSnapshot& snapshot) {
    snapshot.pointerPosition = position_;
    snapshot.pointerDelta = pendingDelta_;
    snapshot.buttonsHeld = buttonsHeld_;
    snapshot.buttonsPressed = buttonsPressed_;
    snapshot.keysHeld = keysHeld_;
    snapshot.keysPressed = keysPressed_;
    snapshot.hasFocus = focused_;
    pendingDelta_ = Vec2(0.0f);
    buttonsPressed_.reset();
    keysPressed_.reset();
}

void ScriptedInput::ApplyCursor(CursorLockMode mode, bool visible) {
    cursorLock_ = mode;
    cursorVisible_ = visible;
}

}  // namespace eng
