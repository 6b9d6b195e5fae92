#pragma once
#include "bus/GameEvents.h"
#include "core/Bounds.h"
#include "core/GameObject.h"

// Walks the camera with the movement keys, faster while shift is held, on game time. Stops while
// the reward choice is open, while something is focused (if asked to), and while the game flow or
// the tutorial locks it. With `confineToBounds` the camera never leaves the authored volume.
class WASDCameraMovement : public eng::ComponentBase<WASDCameraMovement> {
public:
    float moveSpeed = 3.0f;         // units per second; minimum 0
    float sprintMultiplier = 2.0f;  // while a shift key is held; minimum 1
    bool stayLevel = true;          // move only in the horizontal plane
    bool disableWhileFocused = true;
    bool confineToBounds = false;
    eng::Bounds movementBounds;  // world space: where the walking camera may be while confined

    // The nearest point of the volume when confined, else the position itself.
    eng::Vec3 ConfinedPosition(eng::Vec3 position) const;

    void SetMovementLocked(bool locked) { movementLocked = locked; }
    bool IsMovementLocked() const { return movementLocked; }

    void HandleFocusStateChanged(const FocusStateChangedEvent& event);
    void HandleRoguelikeRewardChoicePanelVisibilityChanged(const RoguelikeRewardChoicePanelVisibilityChangedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    void Confine();

    bool focusLocked = false;
    bool uiLocked = false;
    bool movementLocked = false;

    EventSubscription focusStateChangedSubscription;
    EventSubscription roguelikeRewardPanelVisibilitySubscription;
};
