/*
 * Translates GLFW's window callbacks into the pending input snapshot inherited from the buffered
 * backend. Each callback finds its object through the window's user pointer, so a window can serve
 * one instance at a time. Cursor events pass through CursorPoint for scaling, flipping and
 * confinement, then through ReportedPosition, which pins the position while the cursor is locked.
 * The lock mode set by ApplyCursor steers both steps.
 */
#include "backend/GlfwInput.h"

#include <algorithm>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

namespace eng {

GlfwInput::GlfwInput(GLFWwindow* window) : window_(window) {
    // Comes before the callbacks are installed, because Of dereferences this pointer without a
    // check.
    glfwSetWindowUserPointer(window_, this);
    glfwSetKeyCallback(window_, [](GLFWwindow* w, int key, int, int action, int) { Of(w).OnKey(key, action); });
    glfwSetMouseButtonCallback(window_, [](GLFWwindow* w, int button, int action, int) { Of(w).OnButton(button, action); });
    glfwSetCursorPosCallback(window_, [](GLFWwindow* w, double x, double y) { Of(w).OnCursor(x, y); });
    glfwSetWindowFocusCallback(window_, [](GLFWwindow* w, int focused) { Of(w).OnFocus(focused != 0); });
    pending_.hasFocus = glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    // Starting from the real cursor position keeps the first movement event from counting as a
    // jump from the corner.
    lastPoint_ = CursorPoint(x, y);
    pending_.pointerPosition = lastPoint_;
    hasCursor_ = true;
}

// The callbacks go before the user pointer, which they would otherwise dereference as null. The
// window must still exist here, so it has to outlive this object.
GlfwInput::~GlfwInput() {
    glfwSetKeyCallback(window_, nullptr);
    glfwSetMouseButtonCallback(window_, nullptr);
    glfwSetCursorPosCallback(window_, nullptr);
    glfwSetWindowFocusCallback(window_, nullptr);
    glfwSetWindowUserPointer(window_, nullptr);
}

GlfwInput& GlfwInput::Of(GLFWwindow* window) { return *static_cast<GlfwInput*>(glfwGetWindowUserPointer(window)); }

KeyCode GlfwInput::ToKeyCode(int key) {
    // Letters and digits are mapped by offset, so KeyCode must keep A to Z and Alpha0 to Alpha9
    // consecutive, as GLFW does: GLFW_KEY_C becomes KeyCode::A plus 2.
    if (key >= GLFW_KEY_A && key <= GLFW_KEY_Z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - GLFW_KEY_A));
    if (key >= GLFW_KEY_0 && key <= GLFW_KEY_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - GLFW_KEY_0));
    switch (key) {
        case GLFW_KEY_SPACE: return KeyCode::Space;
        case GLFW_KEY_ENTER: return KeyCode::Return;
        case GLFW_KEY_ESCAPE: return KeyCode::Escape;
        case GLFW_KEY_TAB: return KeyCode::Tab;
        case GLFW_KEY_BACKSPACE: return KeyCode::Backspace;
        case GLFW_KEY_LEFT_SHIFT: return KeyCode::LeftShift;
        case GLFW_KEY_RIGHT_SHIFT: return KeyCode::RightShift;
        case GLFW_KEY_LEFT_CONTROL: return KeyCode::LeftControl;
        case GLFW_KEY_RIGHT_CONTROL: return KeyCode::RightControl;
        case GLFW_KEY_LEFT_ALT: return KeyCode::LeftAlt;
        case GLFW_KEY_RIGHT_ALT: return KeyCode::RightAlt;
        case GLFW_KEY_UP: return KeyCode::UpArrow;
        case GLFW_KEY_DOWN: return KeyCode::DownArrow;
        case GLFW_KEY_LEFT: return KeyCode::LeftArrow;
        case GLFW_KEY_RIGHT: return KeyCode::RightArrow;
        default: return KeyCode::None;
    }
}

Vec2 GlfwInput::ToScreenPoint(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                              int framebufferHeight) {
    // Window units and framebuffer pixels differ on high-density screens. With an 800x600 window
    // on a 1600x1200 framebuffer, (100, 50) becomes (200, 1100): both axes double, then y is
    // measured from the bottom. A window size of zero falls back to a scale of one instead of
    // dividing by zero.
    const double sx = windowWidth > 0 ? static_cast<double>(framebufferWidth) / windowWidth : 1.0;
    const double sy = windowHeight > 0 ? static_cast<double>(framebufferHeight) / windowHeight : 1.0;
    return {static_cast<float>(x * sx), static_cast<float>(framebufferHeight - y * sy)};
}

Vec2 GlfwInput::CursorPoint(double x, double y) const {
    int ww = 0, wh = 0, fw = 0, fh = 0;
    glfwGetWindowSize(window_, &ww, &wh);
    glfwGetFramebufferSize(window_, &fw, &fh);
    Vec2 point = ToScreenPoint(x, y, ww, wh, fw, fh);
    // GLFW cannot hold the system cursor inside the window; the game sees it held at the edge.
    if (lock_ == CursorLockMode::Confined)
        point = glm::clamp(point, Vec2(0.0f), Vec2(static_cast<float>(fw), static_cast<float>(fh)));
    return point;
}

void GlfwInput::OnKey(int key, int action) {
    const KeyCode code = ToKeyCode(key);
    // Repeats are dropped because a key kept down would otherwise count as pressed again and
    // again.
    if (code == KeyCode::None || action == GLFW_REPEAT) return;
    // A release clears only the held bit. The pressed bit stays, so a press and release between
    // two polls still leaves a press to read.
    pending_.keysHeld[KeyIndex(code)] = action == GLFW_PRESS;
    if (action == GLFW_PRESS) pending_.keysPressed[KeyIndex(code)] = true;
}

void GlfwInput::OnButton(int button, int action) {
    // GLFW's left, right and middle are the game's 0, 1 and 2.
    if (button < 0 || button >= MouseButtonCount) return;
    const auto b = static_cast<std::size_t>(button);
    pending_.buttonsHeld[b] = action == GLFW_PRESS;
    if (action == GLFW_PRESS) pending_.buttonsPressed[b] = true;
}

void GlfwInput::OnCursor(double x, double y) {
    const Vec2 point = CursorPoint(x, y);
    // Sums the movement of all events since the last poll. It uses the true point, not the
    // reported one, which stays at the centre while locked and would give no movement.
    if (hasCursor_) pending_.pointerDelta += point - lastPoint_;
    lastPoint_ = point;
    hasCursor_ = true;
    pending_.pointerPosition = ReportedPosition(point);
}

Vec2 GlfwInput::ReportedPosition(Vec2 point) const {
    if (lock_ != CursorLockMode::Locked) return point;
    // A locked cursor sits in the middle of the window; only its movement is reported.
    int width = 0, height = 0;
    glfwGetFramebufferSize(window_, &width, &height);
    return Vec2(static_cast<float>(width), static_cast<float>(height)) * 0.5f;
}

void GlfwInput::OnFocus(bool focused) {
    pending_.hasFocus = focused;
    // Releases that happen elsewhere never reach us: nothing stays held across a focus change.
    pending_.buttonsHeld.reset();
    pending_.keysHeld.reset();
}

void GlfwInput::ApplyCursor(CursorLockMode mode, bool visible) {
    // Stored first, because CursorPoint and ReportedPosition below already have to work with the
    // new mode.
    lock_ = mode;
    int glfwMode = visible ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_HIDDEN;
    // Locking overrides the visible flag: GLFW's disabled mode hides the cursor and gives it
    // unlimited movement.
    if (mode == CursorLockMode::Locked) glfwMode = GLFW_CURSOR_DISABLED;
    glfwSetInputMode(window_, GLFW_CURSOR, glfwMode);
    if (mode == CursorLockMode::Locked && glfwRawMouseMotionSupported())
        glfwSetInputMode(window_, GLFW_RAW_MOUSE_MOTION, GLFW_TRUE);
    // Switching modes moves GLFW's virtual cursor; that jump is not the player's movement.
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(window_, &x, &y);
    lastPoint_ = CursorPoint(x, y);
    pending_.pointerPosition = ReportedPosition(lastPoint_);
}

}  // namespace eng
