#pragma once
#include "bus/GameEvents.h"
#include "core/GameObject.h"

// Turns the camera by pointer movement within yaw and pitch limits around the rotation it was
// created with, eased on real time. By default only while the right button is held, so reaching
// for a thing on the table never turns it away from under the pointer. Freezes while something is focused or the reward choice is
// open; the game flow and the tutorial lock it or take the camera over while they move it.
class LimitedCameraLook : public eng::ComponentBase<LimitedCameraLook> {
public:
    // Which pointer movement turns the view.
    enum class LookActivation {
        SecondaryButtonHeld,  // desktop: movement while the right button is held
        PointerMovement,      // every movement, also while pointing at things
        PrimaryDrag,          // touch: a drag looks, a tap (less than dragThreshold) points
    };

    LookActivation lookActivation = LookActivation::SecondaryButtonHeld;
    float dragThreshold = 12.0f;  // pixels a primary press travels before it becomes a look drag
    float sensitivity = 120.0f;  // degrees per second per unit of pointer axis; minimum 0
    float smoothTime = 0.04f;    // seconds; 0 turns the easing off
    eng::Vec2 horizontalLimits{-80.0f, 80.0f};  // yaw (min, max), within [-180, 180]
    eng::Vec2 verticalLimits{-60.0f, 60.0f};    // pitch (min, max), within [-89, 89]

    // Pointer input is discarded while locked; the camera keeps its angles.
    void SetLookLocked(bool locked);
    // While controlled from outside the look still follows the pointer but writes no rotation.
    void SetExternalControl(bool controlled);
    void ResetLookToStartingRotation();

    // Degrees from the starting rotation: x = yaw, y = pitch (positive looks down).
    eng::Vec2 TargetAngles() const { return targetAngles; }
    eng::Vec2 CurrentAngles() const { return currentAngles; }
    bool IsLookLocked() const { return lookLocked; }
    bool IsExternallyControlled() const { return externalControl; }

    void HandleFocusStateChanged(const FocusStateChangedEvent& event);
    void HandleRoguelikeRewardChoicePanelVisibilityChanged(const RoguelikeRewardChoicePanelVisibilityChangedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void WarnAboutSettings();
    bool IsLookGestureActive();

    eng::Quat startingRotation = eng::QuatIdentity;
    eng::Vec2 targetAngles{0.0f};
    eng::Vec2 currentAngles{0.0f};
    eng::Vec2 smoothVelocity{0.0f};
    bool focusLocked = false;
    bool uiLocked = false;
    bool lookLocked = false;
    bool externalControl = false;
    eng::Vec2 dragStart{0.0f};
    bool dragging = false;

    EventSubscription focusStateChangedSubscription;
    EventSubscription roguelikeRewardPanelVisibilitySubscription;
};
