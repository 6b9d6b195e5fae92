#pragma once
#include <memory>
#include <string_view>

#include "input/InputBackend.h"

namespace eng {

class ScriptedInput;

// The current engine's input, as sampled at the start of the frame.
struct Input {
    static Vec2 MousePosition();  // pixels from the bottom-left corner of the screen
    static bool GetMouseButton(int button);      // held
    static bool GetMouseButtonDown(int button);  // went down this frame
    static bool GetMouseButtonUp(int button);    // went up this frame
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static float GetAxisRaw(std::string_view axis);
    static bool HasFocus();  // the game window has input focus

    // The engine keeps the backend; it is read from the next frame on.
    static void SetBackend(std::unique_ptr<InputBackend> backend);
    static ScriptedInput& UseScriptedInput();
};

struct Cursor {
    static CursorLockMode LockState();
    static void SetLockState(CursorLockMode mode);
    static bool Visible();
    static void SetVisible(bool visible);
};

}  // namespace eng
