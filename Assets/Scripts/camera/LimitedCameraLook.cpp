/*
 * Keeps two pairs of yaw and pitch angles: a target that pointer movement pushes about within the
 * limits, and a current pair that is eased towards it. Update works out both, and LateUpdate turns
 * the current pair into a rotation on top of the one stored in Awake. Three separate locks, set by
 * the caller, by focus events and by the reward panel, each stop Update, while external control
 * stops just the writing in LateUpdate. The pointer is confined from Awake on and released in
 * OnDisable.
 */
#include "camera/LimitedCameraLook.h"

#include <algorithm>

#include "bus/GameEventBus.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Transform.h"
#include "input/Input.h"

namespace {

constexpr float YawBound = 180.0f;
constexpr float PitchBound = 89.0f;

// Authored limits as (min, max) within [-bound, bound], whatever order they were given in.
eng::Vec2 UsableLimits(eng::Vec2 limits, float bound) {
    // Sorting comes before clamping, so (80, -200) with a bound of 180 becomes (-180, 80).
    const float low = std::clamp(std::min(limits.x, limits.y), -bound, bound);
    const float high = std::clamp(std::max(limits.x, limits.y), -bound, bound);
    return {low, high};
}

// std::clamp needs its lower bound first, so pass limits that have been through UsableLimits.
float ClampToLimits(float angle, eng::Vec2 limits) { return std::clamp(angle, limits.x, limits.y); }

// The window keeps the pointer while the look runs; it stays visible for the table's buttons.
void ConfinePointer() {
    eng::Cursor::SetLockState(eng::CursorLockMode::Confined);
    eng::Cursor::SetVisible(true);
}

}  // namespace

void LimitedCameraLook::SetLookLocked(bool locked) {
    lookLocked = locked;
    // Drops the easing speed, so that the view does not drift on with old momentum after the
    // unlock.
    if (locked) smoothVelocity = eng::Vec2(0.0f);
}

void LimitedCameraLook::SetExternalControl(bool controlled) {
    externalControl = controlled;
    if (controlled) smoothVelocity = eng::Vec2(0.0f);
}

void LimitedCameraLook::ResetLookToStartingRotation() {
    targetAngles = currentAngles = smoothVelocity = eng::Vec2(0.0f);
    // Written at once and without asking for externalControl, so the camera snaps back even while
    // something else drives it.
    GetTransform().SetLocalRotation(startingRotation);
}

void LimitedCameraLook::HandleFocusStateChanged(const FocusStateChangedEvent& event) { focusLocked = event.Focused; }

void LimitedCameraLook::HandleRoguelikeRewardChoicePanelVisibilityChanged(
    const RoguelikeRewardChoicePanelVisibilityChangedEvent& event) {
    uiLocked = event.Visible;
    if (event.Visible) smoothVelocity = eng::Vec2(0.0f);
}

void LimitedCameraLook::Awake() {
    // The zero point of both angles. The authored limits count from here, not from the world's
    // axes.
    startingRotation = GetTransform().LocalRotation();
    WarnAboutSettings();
    ConfinePointer();
}

void LimitedCameraLook::OnEnable() {
    focusStateChangedSubscription = GameEventBus::Subscribe(this, &LimitedCameraLook::HandleFocusStateChanged);
    roguelikeRewardPanelVisibilitySubscription =
        GameEventBus::Subscribe(this, &LimitedCameraLook::HandleRoguelikeRewardChoicePanelVisibilityChanged);
}

void LimitedCameraLook::Update() {
    // Asked for again each frame and ahead of the early returns, so it also holds while the look
    // is locked.
    ConfinePointer();
    if (!eng::Input::HasFocus()) return;
    // Both angle pairs stay as they are, and LateUpdate goes on writing them, so the camera holds
    // still instead of finishing its easing.
    if (lookLocked || focusLocked || uiLocked) {
        smoothVelocity = eng::Vec2(0.0f);
        return;
    }
    const float deltaTime = eng::Time::UnscaledDeltaTime();
    // Without a gesture the factor is 0: the target stays put, yet the easing below still runs to
    // its end. At sensitivity 120 and a frame of 1/60 s, one unit of axis turns the target by 2
    // degrees.
    const float degreesPerUnit = IsLookGestureActive() ? std::max(0.0f, sensitivity) * deltaTime : 0.0f;
    // Clamped every frame, so a return from a limit moves at once.
    targetAngles.x = ClampToLimits(targetAngles.x + eng::Input::GetAxisRaw("Mouse X") * degreesPerUnit,
                                   UsableLimits(horizontalLimits, YawBound));
    // The pointer going up is a positive "Mouse Y"; a negative pitch looks up.
    targetAngles.y = ClampToLimits(targetAngles.y - eng::Input::GetAxisRaw("Mouse Y") * degreesPerUnit,
                                   UsableLimits(verticalLimits, PitchBound));
    if (smoothTime > 0.0f) {
        // smoothVelocity is carried from frame to frame, one component for each angle.
        currentAngles.x = eng::SmoothDamp(currentAngles.x, targetAngles.x, smoothVelocity.x, smoothTime, deltaTime);
        currentAngles.y = eng::SmoothDamp(currentAngles.y, targetAngles.y, smoothVelocity.y, smoothTime, deltaTime);
    } else {
        currentAngles = targetAngles;
    }
}

bool LimitedCameraLook::IsLookGestureActive() {
    switch (lookActivation) {
        case LookActivation::PointerMovement: return true;
        case LookActivation::SecondaryButtonHeld: return eng::Input::GetMouseButton(1);
        case LookActivation::PrimaryDrag: break;
    }
    // A tap stays a tap: the finger has to travel before the view follows it.
    const eng::Vec2 pointer = eng::Input::MousePosition();
    if (eng::Input::GetMouseButtonDown(0)) {
        dragStart = pointer;
        dragging = false;
    }
    if (!eng::Input::GetMouseButton(0)) {
        dragging = false;
        return false;
    }
    // The distance is measured straight from the press. With a threshold of 12, a pointer moved by
    // (9, 8) has gone about 12.04 pixels and starts the drag.
    if (!dragging && glm::length(pointer - dragStart) >= std::max(0.0f, dragThreshold)) {
        dragging = true;
        return false;  // the travel up to the threshold is not a look
    }
    return dragging;
}

void LimitedCameraLook::LateUpdate() {
    // After every Update, so the look has the last word on the camera this frame.
    if (!externalControl)
        GetTransform().SetLocalRotation(startingRotation * eng::Euler(currentAngles.y, currentAngles.x, 0.0f));
}

void LimitedCameraLook::OnDisable() {
    focusStateChangedSubscription.Dispose();
    roguelikeRewardPanelVisibilitySubscription.Dispose();
    // The event that closes the panel would not be heard while unsubscribed, and the look would
    // stay locked after the next enable.
    uiLocked = false;
    eng::Cursor::SetLockState(eng::CursorLockMode::None);
    eng::Cursor::SetVisible(true);
}

void LimitedCameraLook::WarnAboutSettings() {
    const std::string& owner = GetGameObject().GetName();
    if (sensitivity < 0.0f)
        eng::Log::Warning(eng::Format("LimitedCameraLook on '{0}': sensitivity {1} is below 0; using 0.", owner, sensitivity),
                          this);
    if (smoothTime < 0.0f)
        eng::Log::Warning(
            eng::Format("LimitedCameraLook on '{0}': smoothTime {1} is below 0; the look is not smoothed.", owner, smoothTime),
            this);
    // Reports limits that UsableLimits had to alter. (60, -60) is reported and used as (-60, 60);
    // the authored field itself is left alone.
    const auto checkLimits = [&](const char* name, eng::Vec2 limits, float bound) {
        const eng::Vec2 usable = UsableLimits(limits, bound);
        if (usable == limits) return;
        eng::Log::Warning(eng::Format("LimitedCameraLook on '{0}': {1} ({2}, {3}) must be ordered and within [-{4}, {4}]; "
                                      "using ({5}, {6}).",
                                      owner, name, limits.x, limits.y, bound, usable.x, usable.y),
                          this);
    };
    checkLimits("horizontalLimits", horizontalLimits, YawBound);
    checkLimits("verticalLimits", verticalLimits, PitchBound);
}
