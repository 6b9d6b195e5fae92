#pragma once
#include "interaction/InteractionCapabilities.h"
#include "core/GameObject.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

namespace eng {
class Camera;
}

// Lifts an object off the table into a pose in front of the camera and holds it there while the
// camera looks around; travels there and back on real time. The game flow can take the object
// over (external control) to animate it itself.
class FocusableObject : public eng::ComponentBase<FocusableObject>, public IFocusableTarget {
public:
    // Authored settings.
    eng::Ref<eng::Camera> playerCamera;  // the main camera when empty
    eng::Ref<eng::Transform> target;     // the own transform when empty
    bool showFocusActions = false;
    float focusDistance = 0.8f;  // in front of the camera, at least 0.05
    eng::Vec3 focusPosition{0.2f, -0.12f, 0.0f};  // camera space
    eng::Vec3 focusRotation{5.0f, 100.0f, 5.0f};  // Euler degrees relative to the camera
    eng::Vec3 focusScale{1.5f};
    float transitionDuration = 0.45f;  // at least 0.01
    eng::EaseCurve transitionCurve;    // an empty curve travels linearly

    // IFocusableTarget
    eng::Object* Owner() override { return this; }
    bool IsFocused() const override { return isFocused; }
    // Enabled, not under external control, with a live target and camera.
    bool CanFocus() const override;
    bool ShowFocusActions() const override { return showFocusActions; }
    void SetFocused(bool focused) override;

    eng::Transform* Target() const { return target.Get(); }
    bool IsTransitioning() const { return isTransitioning; }
    bool IsUnderExternalControl() const { return externalControl; }
    eng::Quat FocusedRotationOffset() const { return focusedRotationOffset; }

    // The flow takes the object over: focus and travel stop where they are, nothing snaps.
    void BeginExternalControl();
    // Only the flag: the object keeps its pose and its stored resting pose.
    void EndExternalControl() { externalControl = false; }
    // Snaps the target to the focused pose (without the rotation offset).
    void ApplyExternalFocusedTransform();
    // Stops the travel and snaps the target to its resting pose; the flags stay as they are.
    void RestoreOriginalPose();
    void SetFocusActionsVisibleWhenFocused(bool visible) { showFocusActions = visible; }
    // Shown at once when focused and at rest, else on the next focused pose.
    void SetFocusedRotationOffset(eng::Quat localRotationOffset);
    // The target's current pose becomes its resting pose.
    void CaptureOriginalTransform();
    // Camera and target are replaced only by given values; then the resting pose is captured.
    void Configure(eng::Camera* camera, eng::Transform* focusTarget, bool actionsVisibleWhenFocused, float distance,
                   eng::Vec3 position, eng::Vec3 rotation, eng::Vec3 scale, float duration, const eng::EaseCurve& curve);

    // The focused pose, computed from the camera's current placement.
    eng::Vec3 FocusedPosition() const;
    eng::Quat FocusedRotation() const;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void KillTravel();
    void ApplyFocusedTransform();
    void SnapToOriginalPose();
    void CompleteTravel();

    eng::Vec3 originalPosition{0.0f};
    eng::Quat originalRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 originalScale{1.0f};
    eng::Quat focusedRotationOffset{1.0f, 0.0f, 0.0f, 0.0f};
    bool isFocused = false;
    bool isTransitioning = false;
    bool externalControl = false;
    eng::Sequence transitionSequence;
};
