/*
 * Keeps two snapshots, this frame's and the last one's, and answers input queries by comparing
 * them. BeforeFrame moves the current snapshot to the previous one and lets the backend fill the
 * current one, so it has to run once per frame before anything queries. The cursor wish is held
 * here as well, so that a backend set later can be told of it.
 */
#include "input/InputSystem.h"

#include <algorithm>

#include "core/Engine.h"
#include "core/Log.h"

namespace eng {

void InputSystem::BeforeFrame() {
    previous_ = current_;
    // Position, held states and focus carry over for a backend that leaves them alone; movement
    // and presses belong to a single frame and start empty.
    current_.pointerDelta = Vec2(0.0f);
    current_.buttonsPressed.reset();
    current_.keysPressed.reset();
    if (backend_) backend_->Poll(current_);
}

void InputSystem::SetBackend(std::unique_ptr<InputBackend> backend) {
    backend_ = std::move(backend);
    // A new backend has not seen the earlier cursor changes, so it gets the present wish at once.
    if (backend_) backend_->ApplyCursor(cursorLock_, cursorVisible_);
}

bool InputSystem::GetMouseButton(int button) const {
    return IsButton(button) && current_.buttonsHeld[static_cast<std::size_t>(button)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    if (!IsButton(button)) return false;
    const auto b = static_cast<std::size_t>(button);
    // The press bit catches a button that went down and up between two polls, which comparing held
    // states would miss. The comparison serves a backend that reports held states only.
    return current_.buttonsPressed[b] || (current_.buttonsHeld[b] && !previous_.buttonsHeld[b]);
}

bool InputSystem::GetMouseButtonUp(int button) const {
    if (!IsButton(button)) return false;
    const auto b = static_cast<std::size_t>(button);
    // A click that fits between two polls counts as up in the same frame as down. A button
    // released and pressed again between polls is held now, so it reads as down but not as up.
    return !current_.buttonsHeld[b] && (previous_.buttonsHeld[b] || current_.buttonsPressed[b]);
}

bool InputSystem::GetKey(KeyCode key) const { return IsKey(key) && current_.keysHeld[KeyIndex(key)]; }

bool InputSystem::GetKeyDown(KeyCode key) const {
    if (!IsKey(key)) return false;
    const std::size_t k = KeyIndex(key);
    return current_.keysPressed[k] || (current_.keysHeld[k] && !previous_.keysHeld[k]);
}

bool InputSystem::GetKeyUp(KeyCode key) const {
    if (!IsKey(key)) return false;
    const std::size_t k = KeyIndex(key);
    return !current_.keysHeld[k] && (previous_.keysHeld[k] || current_.keysPressed[k]);
}

float InputSystem::KeyAxis(KeyCode negative, KeyCode negativeAlternative, KeyCode positive,
                           KeyCode positiveAlternative) const {
    const float minus = GetKey(negative) || GetKey(negativeAlternative) ? 1.0f : 0.0f;
    const float plus = GetKey(positive) || GetKey(positiveAlternative) ? 1.0f : 0.0f;
    // Opposite keys held together cancel to 0; two keys for the same direction still give 1.
    return plus - minus;
}

float InputSystem::PointerAxis(float pixels) const {
    // Movement since the last frame, as much as it would be in a 60 Hz frame: callers multiply the
    // axis by the frame time, so a slow frame (a phone, software GL) must not turn things further.
    constexpr float ReferenceFrameTime = 1.0f / 60.0f;
    const float frameTime = Time::UnscaledDeltaTime();
    // 10 pixels in a 1/30 s frame give a rate of 0.5, so 10 * 0.1 * 0.5 = 0.5, the same as 5
    // pixels in a 1/60 s frame. A frame time of 0 uses rate 1 rather than dividing by it.
    const float rate = frameTime > 0.0f ? ReferenceFrameTime / frameTime : 1.0f;
    return pixels * mouseAxisScale * rate;
}

float InputSystem::GetAxisRaw(std::string_view axis) {
    if (axis == "Mouse X") return PointerAxis(current_.pointerDelta.x);
    if (axis == "Mouse Y") return PointerAxis(current_.pointerDelta.y);
    if (axis == "Horizontal") return KeyAxis(KeyCode::A, KeyCode::LeftArrow, KeyCode::D, KeyCode::RightArrow);
    if (axis == "Vertical") return KeyAxis(KeyCode::S, KeyCode::DownArrow, KeyCode::W, KeyCode::UpArrow);
    if (std::find(unknownAxes_.begin(), unknownAxes_.end(), axis) == unknownAxes_.end()) {
        // Remembered so that a name asked for every frame warns only the first time.
        unknownAxes_.emplace_back(axis);
        Log::Warning("Input axis '" + std::string(axis) + "' is not set up; it reads 0.");
    }
    return 0.0f;
}

void InputSystem::SetCursor(CursorLockMode mode, bool visible) {
    // The backend hears of real changes only, so callers may set the same state every frame.
    if (mode == cursorLock_ && visible == cursorVisible_) return;
    cursorLock_ = mode;
    cursorVisible_ = visible;
    if (backend_) backend_->ApplyCursor(mode, visible);
}

}  // namespace eng
