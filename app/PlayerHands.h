#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Math.h"
#include "input/InputBackend.h"

namespace eng {
class GameObject;
class ScriptedInput;
}  // namespace eng
class InspectableItemHoverInteractor;

// What a gesture came to: done, or the reason a player could not make it at that moment.
struct HandsResult {
    std::string refusal;  // empty when done

    bool Done() const { return refusal.empty(); }
    static HandsResult Refused(std::string why) { return {std::move(why)}; }
};

// A player's hands for the headless game and tests: it moves the scripted pointer onto what the
// camera shows and presses buttons and keys over real frames, so the picker's hover, click and
// focus and the UI event system see exactly what a mouse gives them. Nothing is published or
// called on the game's components directly.
class PlayerHands {
public:
    static constexpr int PressFrames = 6;      // a quick human press: 100 ms at 60 frames a second
    static constexpr int SettleFrames = 2;     // after the pointer arrives, before the press
    static constexpr int ReaimFrames = 20;       // longer than the hover's grace period
    static constexpr int PointWaitFrames = 120;  // a thing still moving into place gets two seconds
    static constexpr int FocusWaitFrames = 20;  // after each click
    static constexpr int FocusAttempts = 5;

    using StepFrame = std::function<void()>;
    // Asked before each button press: a reason to hold back (the press is then refused), or nothing.
    using BeforePress = std::function<std::optional<std::string>()>;

    // `step` runs one frame of the game.
    PlayerHands(eng::ScriptedInput& input, StepFrame step);

    // Points at the object (by its centre on screen) until the picker hovers it.
    HandsResult PointAt(eng::GameObject& object);
    // Points at the object and clicks it (a focusable one is focused by that).
    HandsResult Click(eng::GameObject& object);
    // Leaves any other focus first, then clicks the object until it is the focus.
    HandsResult Focus(eng::GameObject& object);
    // Clicks on an empty spot of the room, which leaves the focus when its exit policy allows.
    HandsResult LeaveFocus();
    // Clicks a shown, interactable UI button found by its name or the end of its path ("A/B").
    HandsResult ClickButton(std::string_view path);
    void SetBeforePress(BeforePress check) { beforePress_ = std::move(check); }
    void TapKey(eng::KeyCode key);

    // Active scene objects named `name`, or whose inspectable item shows that name.
    static std::vector<eng::GameObject*> FindSceneObjects(std::string_view name);
    // The UI object with a button at the end of `path`; shown ones first, then hidden ones.
    static eng::GameObject* FindButtonObject(std::string_view path);
    // Where the object's colliders (else renderers) are centred on the screen, if in view.
    static std::optional<eng::Vec2> ScreenPointOf(const eng::GameObject& object);
    // Whether the picker's hover or focus is this object or part of it.
    static bool IsHovered(const eng::GameObject& object);
    static bool IsFocused(const eng::GameObject& object);
    static bool IsAnythingFocused();

    eng::Vec2 PointerPosition() const;
    void MovePointerTo(eng::Vec2 screen);
    // Press, hold for PressFrames, release, and one frame for the release to be seen.
    void PressAndRelease(int button = 0);
    void Frames(int count);

private:
    static InspectableItemHoverInteractor* Picker();
    static std::vector<eng::Vec2> AimPointsOf(const eng::GameObject& object);
    static std::optional<eng::Vec2> EmptySpot();
    bool WaitFor(const std::function<bool()>& done, int maxFrames);

    eng::ScriptedInput& input_;
    StepFrame step_;
    BeforePress beforePress_;
};
