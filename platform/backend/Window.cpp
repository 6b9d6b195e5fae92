#include "backend/Window.h"

#include <cstring>

#include "backend/Gl.h"
#include "core/StartupTimeline.h"
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif

namespace eng {

namespace {
std::string lastGlfwError;

void RememberError(int /*code*/, const char* description) { lastGlfwError = description ? description : "unknown"; }

GLFWwindow* Create(const WindowSettings& settings) {
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
#ifndef __EMSCRIPTEN__  // the page sizes the canvas itself
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    glfwWindowHint(GLFW_COCOA_RETINA_FRAMEBUFFER, GLFW_TRUE);
#endif
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    // Never multisampled: the renderer multisamples off-screen when the GPU can afford it, which
    // it can only tell once a context exists (a second window would cost a few hundred ms).
    glfwWindowHint(GLFW_SAMPLES, 0);
    return glfwCreateWindow(settings.width, settings.height, settings.title.c_str(), nullptr, nullptr);
}
}  // namespace

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string& error) {
    glfwSetErrorCallback(RememberError);
    lastGlfwError.clear();
    if (!glfwInit()) {
        error = "no display to open a window on (" + lastGlfwError + ")";
        return nullptr;
    }
    StartupTimeline::Mark("glfw");
    GLFWwindow* handle = Create(settings);
    StartupTimeline::Mark("window");
    if (!handle) {
        error = "no OpenGL ES 3.0 context could be created (" + lastGlfwError + ")";
        glfwTerminate();
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window(handle));
    glfwMakeContextCurrent(handle);
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version || std::strncmp(version, "OpenGL ES 3.", 12) != 0) {
        error = std::string("the display offers no OpenGL ES 3 context (got ") + (version ? version : "none") + ")";
        return nullptr;
    }
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    window->rendererName_ = renderer ? renderer : "unknown";
    window->SetVsync(settings.vsync);
    StartupTimeline::Mark("context");
    return window;
}

Window::~Window() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

#ifdef __EMSCRIPTEN__
// In the browser the page owns the loop and the canvas: the frame is presented when the callback
// returns, its pace is the display's, and "focused" means the page is visible in landscape.
bool Window::ShouldClose() const { return false; }

void Window::PollEvents() {}

void Window::WaitEvents(double /*seconds*/) {}

void Window::SwapBuffers() {}

void Window::SetVsync(bool /*on*/) {}

void Window::FramebufferSize(int& width, int& height) const { emscripten_get_canvas_element_size("#canvas", &width, &height); }

float Window::ContentScale() const { return static_cast<float>(emscripten_get_device_pixel_ratio()); }

bool Window::IsFocused() const {
    EmscriptenVisibilityChangeEvent visibility{};
    if (emscripten_get_visibility_status(&visibility) == EMSCRIPTEN_RESULT_SUCCESS && visibility.hidden) return false;
    double width = 0.0, height = 0.0;
    emscripten_get_element_css_size("#canvas", &width, &height);
    return width >= height;  // in portrait the page shows the rotate screen instead
}
#else
bool Window::ShouldClose() const { return glfwWindowShouldClose(window_) != 0; }

void Window::PollEvents() { glfwPollEvents(); }

void Window::WaitEvents(double seconds) { glfwWaitEventsTimeout(seconds); }

void Window::SwapBuffers() { glfwSwapBuffers(window_); }

void Window::SetVsync(bool on) { glfwSwapInterval(on ? 1 : 0); }

void Window::FramebufferSize(int& width, int& height) const { glfwGetFramebufferSize(window_, &width, &height); }


float Window::ContentScale() const {
    float x = 1.0f, y = 1.0f;
    glfwGetWindowContentScale(window_, &x, &y);
    return y > 0.0f ? y : 1.0f;
}

bool Window::IsFocused() const { return glfwGetWindowAttrib(window_, GLFW_FOCUSED) != 0; }

#endif

}  // namespace eng
