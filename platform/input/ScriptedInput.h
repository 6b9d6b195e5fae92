#pragma once
#include "input/InputBackend.h"

namespace eng {

// Input driven by a test: calls made between frames show in the next frame's input.
class ScriptedInput final : public InputBackend {
public:
    void SetPointerPosition(Vec2 position);  // counts as movement
    void MovePointer(Vec2 delta);
    void PressButton(int button = 0);    // goes down and stays held
    void ReleaseButton(int button = 0);
    void ClickButton(int button = 0);    // goes down and up before the next frame
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void TapKey(KeyCode key);
    void SetFocus(bool focused) { focused_ = focused; }

    // What the game last asked of the cursor.
    CursorLockMode CursorLock() const { return cursorLock_; }
    bool CursorVisible() const { return cursorVisible_; }

    void Poll(InputSnapshot& snapshot) override;
    void ApplyCursor(CursorLockMode mode, bool visible) override;

private:
    static bool IsButton(int button) { return button >= 0 && button < MouseButtonCount; }

    Vec2 position_{0.0f};
    Vec2 pendingDelta_{0.0f};
    std::bitset<MouseButtonCount> buttonsHeld_, buttonsPressed_;
    std::bitset<KeyCodeCount> keysHeld_, keysPressed_;
    bool focused_ = true;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
};

}  // namespace eng
