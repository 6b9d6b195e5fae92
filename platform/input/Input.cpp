/*
 * Forwards the static Input and Cursor calls to the InputSystem of the current engine, looked up
 * anew on every call. It holds no state of its own, so switching the current engine switches what
 * these calls read, and an engine must be current before they are used.
 */
#include "input/Input.h"

#include "core/Engine.h"
#include "input/InputSystem.h"
#include "input/ScriptedInput.h"

namespace eng {

namespace {
InputSystem& System() { return Engine::Current().GetSystem<InputSystem>(); }
}  // namespace

Vec2 Input::MousePosition() { return System().PointerPosition(); }
bool Input::GetMouseButton(int button) { return System().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return System().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return System().GetMouseButtonUp(button); }
bool Input::GetKey(KeyCode key) { return System().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return System().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return System().GetKeyUp(key); }
float Input::GetAxisRaw(std::string_view axis) { return System().GetAxisRaw(axis); }
bool Input::HasFocus() { return System().HasFocus(); }

void Input::SetBackend(std::unique_ptr<InputBackend> backend) { System().SetBackend(std::move(backend)); }

ScriptedInput& Input::UseScriptedInput() {
    auto script = std::make_unique<ScriptedInput>();
    // Taken before the move: the pointer changes hands but the object stays put. The reference
    // lasts as long as the system keeps this backend.
    ScriptedInput& ref = *script;
    SetBackend(std::move(script));
    return ref;
}

CursorLockMode Cursor::LockState() { return System().CursorLock(); }
// The system sets both cursor values together, so the one not being changed is read back and
// passed along.
void Cursor::SetLockState(CursorLockMode mode) { System().SetCursor(mode, System().CursorVisible()); }
bool Cursor::Visible() { return System().CursorVisible(); }
void Cursor::SetVisible(bool visible) { System().SetCursor(System().CursorLock(), visible); }

}  // namespace eng
