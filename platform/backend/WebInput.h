#pragma once
// The browser's mouse, touch, keyboard and window focus as the input system sees them (the web
// build only). Events come from emscripten's HTML5 callbacks on the canvas, not from GLFW, whose
// touch emulation reports a stale first position and doubled presses.
#include <string_view>

#include "input/InputBackend.h"

namespace eng {

class WebInput final : public BufferedInputBackend {
public:
    WebInput();
    ~WebInput() override;
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // The game's key for a KeyboardEvent.code ("KeyW", "Space", "ShiftLeft"), None for others.
    static KeyCode ToKeyCode(std::string_view code);

    // Device events at canvas pixels from the bottom-left corner; public so that tests and the
    // callbacks share one path. A press starts where it lands: a touch there is no movement.
    void PointerDown(int button, Vec2 point);
    void PointerMove(Vec2 point);
    void PointerUp(int button, Vec2 point);
    void Key(KeyCode key, bool down);
    void Focus(bool focused);

private:
    Vec2 lastPoint_{0.0f};
    bool hasPoint_ = false;
};

}  // namespace eng
