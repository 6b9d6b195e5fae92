// The browser's input backend, fed the way its HTML5 callbacks feed it.
#include <gtest/gtest.h>

#include "backend/WebInput.h"

namespace {

using eng::KeyCode;
using eng::Vec2;
using eng::WebInput;

TEST(WebInput, KeyboardCodesMapToTheGameKeys) {
    // The None rows pin down the near misses: "Keya" has the right prefix and length but a
    // lowercase letter, "Key" has no letter at all, and the empty string must not be read past its
    // end.
    const struct {
        const char* code;
        KeyCode key;
    } cases[] = {
        {"KeyA", KeyCode::A},      {"KeyW", KeyCode::W},           {"KeyZ", KeyCode::Z},       {"Digit0", KeyCode::Alpha0},
        {"Digit9", KeyCode::Alpha9}, {"Space", KeyCode::Space},    {"ShiftLeft", KeyCode::LeftShift},
        {"ArrowUp", KeyCode::UpArrow}, {"Escape", KeyCode::Escape}, {"F5", KeyCode::None},     {"Keya", KeyCode::None},
        {"Key", KeyCode::None},    {"", KeyCode::None},            {"Numpad1", KeyCode::None},
    };
    for (const auto& c : cases) EXPECT_EQ(WebInput::ToKeyCode(c.code), c.key) << c.code;
}

// Down and up both arrive before the first poll, so the press has to be remembered until then: the
// frame shows the button pressed but no longer held.
TEST(WebInput, ATapPressesWhereItLandsWithoutMovement) {
    WebInput input;
    eng::InputSnapshot frame;
    input.PointerDown(0, Vec2(100.0f, 50.0f));
    input.PointerUp(0, Vec2(100.0f, 50.0f));
    input.Poll(frame);
    EXPECT_TRUE(frame.buttonsPressed[0]);
    EXPECT_FALSE(frame.buttonsHeld[0]);
    EXPECT_EQ(frame.pointerPosition, Vec2(100.0f, 50.0f));
    EXPECT_EQ(frame.pointerDelta, Vec2(0.0f));

    // A second tap far away is a jump, not a drag: the view must not swing.
    input.PointerDown(0, Vec2(700.0f, 300.0f));
    // The pointer is now (600, 250) away from the first tap, yet the delta stays zero. With no
    // release this time, the button is also held.
    input.Poll(frame);
    EXPECT_TRUE(frame.buttonsPressed[0]);
    EXPECT_TRUE(frame.buttonsHeld[0]);
    EXPECT_EQ(frame.pointerDelta, Vec2(0.0f));
}

// Moves between two polls add up: (10, 10) to (20, 15) to (30, 20) gives (20, 10). Polling clears
// the delta and the press, while the held state lasts until a release.
TEST(WebInput, ADragReportsItsMovementOncePerPoll) {
    WebInput input;
    eng::InputSnapshot frame;
    input.PointerDown(0, Vec2(10.0f, 10.0f));
    input.PointerMove(Vec2(20.0f, 15.0f));
    input.PointerMove(Vec2(30.0f, 20.0f));
    input.Poll(frame);
    EXPECT_EQ(frame.pointerDelta, Vec2(20.0f, 10.0f));
    input.Poll(frame);
    EXPECT_EQ(frame.pointerDelta, Vec2(0.0f));
    EXPECT_FALSE(frame.buttonsPressed[0]);
    EXPECT_TRUE(frame.buttonsHeld[0]);
}

// No key-up or pointer-up is sent here, so losing focus alone must clear the held states.
TEST(WebInput, HidingThePageReleasesWhatWasHeld) {
    WebInput input;
    eng::InputSnapshot frame;
    input.Key(KeyCode::W, true);
    input.PointerDown(0, Vec2(1.0f, 1.0f));
    input.Focus(false);
    input.Poll(frame);
    EXPECT_FALSE(frame.hasFocus);
    EXPECT_FALSE(frame.keysHeld[static_cast<std::size_t>(KeyCode::W)]);
    EXPECT_FALSE(frame.buttonsHeld[0]);
    input.Focus(true);
    input.Poll(frame);
    EXPECT_TRUE(frame.hasFocus);
}

}  // namespace
