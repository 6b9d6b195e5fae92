/*
 * Gathers pointer, key and focus events into pending_, the state the buffered backend holds. In
 * the web build the constructor registers callbacks that receive this object as user data, convert
 * positions and key codes, and call the same public methods that other callers use directly; other
 * builds leave the callbacks out. Held flags follow down and up events, while pressed flags are
 * only set here and pointer movement only adds up, so a short tap or several moves between two
 * reads are not lost.
 */
#include "backend/WebInput.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

namespace eng {

namespace {
constexpr const char* CanvasSelector = "#canvas";

// CSS pixels from the canvas's top-left corner as drawable pixels from its bottom-left.
Vec2 ScreenPoint(double cssX, double cssY) {
    double cssWidth = 0.0, cssHeight = 0.0;
    int width = 0, height = 0;
    emscripten_get_element_css_size(CanvasSelector, &cssWidth, &cssHeight);
    emscripten_get_canvas_element_size(CanvasSelector, &width, &height);
    // With a 400x300 CSS canvas and 800x600 drawable pixels both scales are 2, and (100, 50)
    // becomes (200, 500). A canvas without a CSS size gets scale 1 instead of a division by zero.
    const double sx = cssWidth > 0.0 ? width / cssWidth : 1.0;
    const double sy = cssHeight > 0.0 ? height / cssHeight : 1.0;
    return {static_cast<float>(cssX * sx), static_cast<float>(height - cssY * sy)};
}

WebInput& Of(void* user) { return *static_cast<WebInput*>(user); }

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    // The browser's buttons 0, 2, 1 are left, right, middle: the game's 0, 1, 2.
    const int button = e->button == 2 ? 1 : e->button == 1 ? 2 : e->button;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) Of(user).PointerDown(button, ScreenPoint(e->targetX, e->targetY));
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP) Of(user).PointerUp(button, ScreenPoint(e->targetX, e->targetY));
    else Of(user).PointerMove(ScreenPoint(e->targetX, e->targetY));
    return EM_TRUE;
}

// The first finger is the pointer: a tap clicks where it lands, a drag moves (and so looks).
EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    // The touch being followed, or -1 for none. It is static because one gesture spans several
    // callbacks.
    static long finger = -1;
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that are down but had no part in this event.
        if (!t.isChanged) continue;
        // Further fingers are ignored while one is followed, and one still down when the first
        // lifts does not take over: that needs a new touch start.
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART && finger < 0) {
            finger = t.identifier;
            Of(user).PointerDown(0, ScreenPoint(t.targetX, t.targetY));
        } else if (t.identifier == finger) {
            if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
                Of(user).PointerMove(ScreenPoint(t.targetX, t.targetY));
            } else {
                // Touch end and touch cancel both arrive here, so a gesture the browser breaks off
                // still releases the button.
                Of(user).PointerUp(0, ScreenPoint(t.targetX, t.targetY));
                finger = -1;
            }
        }
    }
    return EM_TRUE;  // no emulated mouse events after a touch
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    const KeyCode key = WebInput::ToKeyCode(e->code);
    if (key == KeyCode::None) return EM_FALSE;  // let the browser have its keys
    // Auto-repeat is swallowed but not passed on, so holding a key counts as one press.
    if (!e->repeat) Of(user).Key(key, type == EMSCRIPTEN_EVENT_KEYDOWN);
    return EM_TRUE;
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent*, void* user) {
    Of(user).Focus(type == EMSCRIPTEN_EVENT_FOCUS);
    return EM_FALSE;
}
}  // namespace

WebInput::WebInput() {
    // The callbacks keep this raw pointer, so the object must stay at its address until the
    // destructor removes them.
    emscripten_set_mousedown_callback(CanvasSelector, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(CanvasSelector, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(CanvasSelector, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(CanvasSelector, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(CanvasSelector, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(CanvasSelector, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(CanvasSelector, this, EM_TRUE, OnTouch);
    // Keys are heard on the window because a canvas gets key events only while it has the keyboard
    // focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnFocus);
}

WebInput::~WebInput() {
    // Removes every listener registered through emscripten's HTML5 API, not just the ones set
    // above.
    emscripten_html5_remove_all_event_listeners();
}

}  // namespace eng
#else
namespace eng {
// Natively nothing feeds it but its callers (the tests).
WebInput::WebInput() = default;
WebInput::~WebInput() = default;
}  // namespace eng
#endif

namespace eng {

// Letters and digits are computed, so the KeyCode values from A to Z and from Alpha0 up must stay
// consecutive: "KeyW" is A + 22, "Digit7" is Alpha0 + 7. The length is tested first, which keeps
// the index in range. The rest is looked up in the table, and a code found nowhere gives None,
// which OnKey leaves to the browser.
KeyCode WebInput::ToKeyCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (code[3] - 'A'));
    if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9')
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (code[5] - '0'));
    struct Named {
        std::string_view code;
        KeyCode key;
    };
    static constexpr Named names[] = {
        {"Space", KeyCode::Space},           {"Enter", KeyCode::Return},           {"Escape", KeyCode::Escape},
        {"Tab", KeyCode::Tab},               {"Backspace", KeyCode::Backspace},    {"ShiftLeft", KeyCode::LeftShift},
        {"ShiftRight", KeyCode::RightShift}, {"ControlLeft", KeyCode::LeftControl}, {"ControlRight", KeyCode::RightControl},
        {"AltLeft", KeyCode::LeftAlt},       {"AltRight", KeyCode::RightAlt},      {"ArrowUp", KeyCode::UpArrow},
        {"ArrowDown", KeyCode::DownArrow},   {"ArrowLeft", KeyCode::LeftArrow},    {"ArrowRight", KeyCode::RightArrow},
    };
    for (const Named& n : names)
        if (n.code == code) return n.key;
    return KeyCode::None;
}

void WebInput::PointerDown(int button, Vec2 point) {
    // Moves the reference point without adding to the delta: a touch at (500, 300) after one that
    // ended at (100, 100) would otherwise swing the view.
    lastPoint_ = point;
    hasPoint_ = true;
    pending_.pointerPosition = point;
    // A button outside the range still updates the position, but must not index the button sets.
    if (button < 0 || button >= MouseButtonCount) return;
    pending_.buttonsHeld[static_cast<std::size_t>(button)] = true;
    pending_.buttonsPressed[static_cast<std::size_t>(button)] = true;
}

void WebInput::PointerMove(Vec2 point) {
    // Before the first event lastPoint_ is just its initial value, so there is no distance to
    // measure yet.
    if (hasPoint_) pending_.pointerDelta += point - lastPoint_;
    lastPoint_ = point;
    hasPoint_ = true;
    pending_.pointerPosition = point;
}

void WebInput::PointerUp(int button, Vec2 point) {
    // Counts the last stretch up to the release point as movement.
    PointerMove(point);
    if (button < 0 || button >= MouseButtonCount) return;
    pending_.buttonsHeld[static_cast<std::size_t>(button)] = false;
}

void WebInput::Key(KeyCode key, bool down) {
    pending_.keysHeld[KeyIndex(key)] = down;
    if (down) pending_.keysPressed[KeyIndex(key)] = true;
}

void WebInput::Focus(bool focused) {
    pending_.hasFocus = focused;
    // Cleared on gaining focus as well as losing it, because a release that happens elsewhere is
    // never reported and would leave the key or button stuck down.
    pending_.buttonsHeld.reset();
    pending_.keysHeld.reset();
}

}  // namespace eng
