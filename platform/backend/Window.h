#pragma once
#include <memory>
#include <string>

struct GLFWwindow;

namespace eng {

struct WindowSettings {
    std::string title = "shellgame";
    int width = 1280;  // in screen coordinates, before the monitor's content scale
    int height = 720;
    bool vsync = true;
};

// A resizable, high-DPI aware GLFW window with a current OpenGL ES 3.0 context (through EGL).
class Window {
public:
    // Null, with `error` naming the cause, when there is no display or no GL ES 3 context.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    GLFWwindow* Handle() const { return window_; }
    bool ShouldClose() const;
    void PollEvents();
    // Sleeps until an event arrives or `seconds` pass (while nothing needs drawing).
    void WaitEvents(double seconds);
    void SwapBuffers();
    void SetVsync(bool on);

    // Pixels of the drawable area (larger than the window's size on high-DPI screens).
    void FramebufferSize(int& width, int& height) const;
    float ContentScale() const;
    bool IsFocused() const;
    const std::string& RendererName() const { return rendererName_; }

private:
    explicit Window(GLFWwindow* window) : window_(window) {}
    GLFWwindow* window_;
    std::string rendererName_;
};

}  // namespace eng
