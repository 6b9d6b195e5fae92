#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Engine.h"
#include "input/InputBackend.h"

namespace eng {

// Samples the input backend once at the start of every frame, so the whole frame sees one
// consistent state. Without a backend nothing is pressed and the window has focus.
class InputSystem : public EngineSystem {
public:
    // "Mouse X" / "Mouse Y" units per pixel of movement in a 60 Hz frame (frame-rate independent).
    float mouseAxisScale = 0.1f;

    void BeforeFrame() override;
    void SetBackend(std::unique_ptr<InputBackend> backend);  // null: no input

    Vec2 PointerPosition() const { return current_.pointerPosition; }
    Vec2 PointerDelta() const { return current_.pointerDelta; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    // "Mouse X", "Mouse Y": pointer movement this frame; "Horizontal", "Vertical": -1, 0 or 1
    // from the movement keys (A/D or arrows, S/W or arrows). Other names warn once and read 0.
    float GetAxisRaw(std::string_view axis);
    bool HasFocus() const { return current_.hasFocus; }

    CursorLockMode CursorLock() const { return cursorLock_; }
    bool CursorVisible() const { return cursorVisible_; }
    void SetCursor(CursorLockMode mode, bool visible);

private:
    static bool IsKey(KeyCode key) { return key != KeyCode::None && key != KeyCode::Count; }
    static bool IsButton(int button) { return button >= 0 && button < MouseButtonCount; }
    float PointerAxis(float pixels) const;
    float KeyAxis(KeyCode negative, KeyCode negativeAlternative, KeyCode positive, KeyCode positiveAlternative) const;

    std::unique_ptr<InputBackend> backend_;
    InputSnapshot current_;
    InputSnapshot previous_;
    CursorLockMode cursorLock_ = CursorLockMode::None;
    bool cursorVisible_ = true;
    std::vector<std::string> unknownAxes_;
};

}  // namespace eng
