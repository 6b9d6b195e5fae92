#pragma once
#include <bitset>

#include "input/InputBackend.h"

struct GLFWwindow;

namespace eng {

// The window's mouse, keyboard and focus as the input system sees them. Presses are collected
// from GLFW's callbacks between polls, so a tap shorter than a frame still counts. Pointer
// positions are framebuffer pixels from the bottom-left corner.
//
// GLFW on the desktop reports no touches; a touch backend (the browser build) feeds its first
// touch into the same snapshot fields: position, movement and button 0.
class GlfwInput final : public BufferedInputBackend {
public:
    explicit GlfwInput(GLFWwindow* window);
    ~GlfwInput() override;
    GlfwInput(const GlfwInput&) = delete;
    GlfwInput& operator=(const GlfwInput&) = delete;

    void ApplyCursor(CursorLockMode mode, bool visible) override;

    // The game's key for a GLFW key, None for keys the game does not read.
    static KeyCode ToKeyCode(int glfwKey);
    // A cursor position in window coordinates (origin top-left) as framebuffer pixels from the
    // bottom-left corner.
    static Vec2 ToScreenPoint(double x, double y, int windowWidth, int windowHeight, int framebufferWidth,
                              int framebufferHeight);

private:
    static GlfwInput& Of(GLFWwindow* window);
    void OnKey(int key, int action);
    void OnButton(int button, int action);
    void OnCursor(double x, double y);
    void OnFocus(bool focused);
    Vec2 CursorPoint(double x, double y) const;
    Vec2 ReportedPosition(Vec2 point) const;

    GLFWwindow* window_;
    Vec2 lastPoint_{0.0f};  // where the cursor last was, for movement
    bool hasCursor_ = false;  // a first position is known; movement counts from there
    CursorLockMode lock_ = CursorLockMode::None;
};

}  // namespace eng
