// bare_window_probe: the yardstick for the game's first frame. Opens a plain GLFW window with an
// OpenGL ES 3.0 context (the game's hints, no multisampling), clears it, presents one frame and
// prints how long after the process started that frame was presented.
#include <chrono>
#include <cstdio>

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

int main() {
    const auto start = std::chrono::steady_clock::now();
    if (!glfwInit()) {
        std::fprintf(stderr, "bare_window_probe: no display\n");
        return 1;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    GLFWwindow* window = glfwCreateWindow(1280, 720, "bare_window_probe", nullptr, nullptr);
    if (!window) {
        std::fprintf(stderr, "bare_window_probe: no OpenGL ES 3.0 context\n");
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(0);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(window);
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    std::printf("bare window: first frame presented %.0f ms after start-up\n", ms);
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
