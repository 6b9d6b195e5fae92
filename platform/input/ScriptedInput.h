#pragma once
#include "input/InputBackend.h"

namespace eng {

// Input driven by a test: calls made between frames show in the next frame's input.
class ScriptedInput final : public BufferedInputBackend {
public:
    void SetPointerPosition(Vec2 position);  // counts as movement
    void MovePointer(Vec2 delta);
    void PressButton(int button = 0);    // goes down and stays held
    void ReleaseButton(int button = 0);
    void ClickButton(int button = 0);    // goes down and up before the next frame
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TapKey(KeyCode key);
    void SetFocus(bool focused) { pending_.hasFocus = focused; }

    // What the game last asked of the cursor.
    CursorLockMode CursorLock() const { return cursorLock_; }
    bool CursorVisible() const { return cursorVisible_; }

    void ApplyCursor(CursorLockMode mode, bool visible) override;

private:
    static bool IsButton(int button) { return button >= 0 && button < MouseButtonCount; }

    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
};

}  // namespace eng
