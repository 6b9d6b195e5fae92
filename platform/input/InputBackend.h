#pragma once
#include <bitset>
#include <cstddef>

#include "core/Math.h"

namespace eng {

enum class KeyCode {
    None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Tab, Backspace,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    Count
};

inline constexpr int MouseButtonCount = 3;  // 0 primary, 1 secondary, 2 middle
inline constexpr int KeyCodeCount = static_cast<int>(KeyCode::Count);
// A key's place in the per-key bit sets.
inline constexpr std::size_t KeyIndex(KeyCode key) { return static_cast<std::size_t>(key); }

enum class CursorLockMode {
    None,      // free
    Locked,    // held in place and hidden from the system; only movement is reported
    Confined,  // kept inside the window
};

// The devices' state for one frame. The input system clears the "since the last poll" parts
// before each poll; a backend sets what it knows.
struct InputSnapshot {
    Vec2 pointerPosition{0.0f};  // pixels from the bottom-left corner of the screen
    Vec2 pointerDelta{0.0f};     // pixels moved since the last poll
    std::bitset<MouseButtonCount> buttonsHeld;
    std::bitset<MouseButtonCount> buttonsPressed;  // went down since the last poll (may be up again)
    std::bitset<KeyCodeCount> keysHeld;
    std::bitset<KeyCodeCount> keysPressed;
    bool hasFocus = true;
};

// Where input comes from: a window's devices (the first touch stands in for the pointer on
// touch screens), or a script in tests.
class InputBackend {
public:
    virtual ~InputBackend() = default;
    virtual void Poll(InputSnapshot& snapshot) = 0;
    // The game's wish for the cursor, passed on whenever it changes.
    virtual void ApplyCursor(CursorLockMode /*mode*/, bool /*visible*/) {}
};

// A backend that collects device events between polls and hands them over as one snapshot.
class BufferedInputBackend : public InputBackend {
public:
    void Poll(InputSnapshot& snapshot) override {
        snapshot = pending_;
        pending_.pointerDelta = Vec2(0.0f);
        pending_.buttonsPressed.reset();
        pending_.keysPressed.reset();
    }

protected:
    InputSnapshot pending_;  // what the next poll reports
};

}  // namespace eng
