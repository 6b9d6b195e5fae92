/*
 * Moves one object between a resting pose on the table and a pose computed from the camera.
 * SetFocused() starts a tween sequence either way, CompleteTravel() ends it with an exact snap,
 * and from then on LateUpdate() rewrites the focused pose so it follows the camera. The resting
 * pose is stored by CaptureOriginalTransform() and has to be taken while the object rests. Under
 * external control focusing and following both stop, and the game flow moves the target itself.
 */
#include "interaction/FocusableObject.h"

#include <algorithm>

#include "render/Camera.h"
#include "tween/TweenSystem.h"

namespace {
// A distance of 0 or below becomes 0.05. The z of focusPosition is added after this limit, so a
// negative z can still bring the object nearer.
constexpr float MinimumFocusDistance = 0.05f;
// A duration of 0 becomes 0.01 seconds, so there is still a short travel whose completion ends the
// transition.
constexpr float MinimumTransitionDuration = 0.01f;
const eng::Quat Identity{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

void FocusableObject::Awake() {
    if (!playerCamera) playerCamera = eng::Camera::Main();
    if (!target) target = &GetTransform();
    // The capture reads the target, so it has to follow the default chosen for it above.
    CaptureOriginalTransform();
}

bool FocusableObject::CanFocus() const { return IsEnabled() && !externalControl && target && playerCamera; }

void FocusableObject::SetFocused(bool focused) {
    // Just the way in is guarded. Unfocusing passes even when the object is disabled or has lost
    // its camera, so it can still be sent home.
    if (focused && !CanFocus()) return;
    isFocused = focused;
    isTransitioning = true;
    // Going home forgets the offset. Going in keeps one that was set earlier: the travel aims at
    // the pose without it, and CompleteTravel() adds it on arrival.
    if (!focused) focusedRotationOffset = Identity;
    KillTravel();
    eng::Transform* t = target.Get();
    if (!t) {
        // Nothing to move: the travel is over at once.
        CompleteTravel();
        return;
    }
    eng::TweenSystem& tweens = eng::Tweens();
    // The sequence of an earlier travel is gone by now; this also ends tweens others started on
    // the target, which would pull the same transform elsewhere.
    tweens.KillTweensOf(*t);

    // The goal is computed once, from where the camera stands now. If the camera turns during the
    // travel, CompleteTravel() computes the pose again and snaps to it.
    const eng::Vec3 position = focused ? FocusedPosition() : originalPosition;
    const eng::Quat rotation = focused ? FocusedRotation() : originalRotation;
    const eng::Vec3 scale = focused ? focusScale : originalScale;
    const float duration = std::max(MinimumTransitionDuration, transitionDuration);
    transitionSequence = tweens.CreateSequence();
    transitionSequence.Append(tweens.Move(*t, position, duration).SetEase(transitionCurve))
        .Join(tweens.Rotate(*t, rotation, duration).SetEase(transitionCurve))
        .Join(tweens.Scale(*t, scale, duration).SetEase(transitionCurve))
        .SetRealTime()
        .OnComplete([this] { CompleteTravel(); });
}

void FocusableObject::CompleteTravel() {
    isTransitioning = false;
    transitionSequence = {};
    if (isFocused) {
        ApplyFocusedTransform();
    } else {
        SnapToOriginalPose();
    }
}

void FocusableObject::BeginExternalControl() {
    // The flag is dropped directly, since SetFocused(false) would start a travel home. The hover
    // interactor notices that IsFocused() is false and lets go of the object without restoring it.
    isFocused = false;
    isTransitioning = false;
    externalControl = true;
    focusedRotationOffset = Identity;
    KillTravel();
    if (eng::Transform* t = target.Get()) eng::Tweens().KillTweensOf(*t);
}

void FocusableObject::ApplyExternalFocusedTransform() {
    eng::Transform* t = target.Get();
    if (!t || !playerCamera) return;
    t->SetPositionAndRotation(FocusedPosition(), FocusedRotation());
    t->SetLocalScale(focusScale);
}

void FocusableObject::RestoreOriginalPose() {
    KillTravel();
    focusedRotationOffset = Identity;
    if (eng::Transform* t = target.Get()) {
        eng::Tweens().KillTweensOf(*t);
        SnapToOriginalPose();
    }
}

void FocusableObject::SetFocusedRotationOffset(eng::Quat localRotationOffset) {
    focusedRotationOffset = localRotationOffset;
    // During a travel or under external control the offset is stored but not shown, so it does not
    // disturb whoever is moving the target.
    if (isFocused && !isTransitioning && !externalControl) ApplyFocusedTransform();
}

void FocusableObject::CaptureOriginalTransform() {
    const eng::Transform* t = target.Get();
    if (!t) return;
    // These are read in the same spaces in which SnapToOriginalPose() writes them: position and
    // rotation through the transform's general pose, scale as local scale.
    originalPosition = t->Position();
    originalRotation = t->Rotation();
    originalScale = t->LocalScale();
}

void FocusableObject::Configure(eng::Camera* camera, eng::Transform* focusTarget, bool actionsVisibleWhenFocused,
                                float distance, eng::Vec3 position, eng::Vec3 rotation, eng::Vec3 scale, float duration,
                                const eng::EaseCurve& curve) {
    if (camera) playerCamera = camera;
    if (focusTarget) target = focusTarget;
    showFocusActions = actionsVisibleWhenFocused;
    focusDistance = distance;
    focusPosition = position;
    focusRotation = rotation;
    focusScale = scale;
    transitionDuration = duration;
    transitionCurve = curve;
    // Whatever pose the target has at this moment becomes its resting pose, so configure it while
    // it rests; called on a focused object, this would make the pose before the camera its home.
    CaptureOriginalTransform();
}

eng::Vec3 FocusableObject::FocusedPosition() const {
    const eng::Camera* camera = playerCamera.Get();
    if (!camera) return originalPosition;
    const float distance = std::max(MinimumFocusDistance, focusDistance);
    // With the default settings the point is 0.2 to the right, 0.12 down and 0.0 + 0.8 ahead in
    // the camera's space.
    return camera->GetTransform().TransformPoint({focusPosition.x, focusPosition.y, focusPosition.z + distance});
}

eng::Quat FocusableObject::FocusedRotation() const {
    const eng::Camera* camera = playerCamera.Get();
    if (!camera) return originalRotation;
    // The camera's rotation stands on the left, so the Euler angles are relative to the view and
    // the object keeps showing the same side as the camera turns.
    return camera->GetTransform().Rotation() * eng::Euler(focusRotation);
}

void FocusableObject::ApplyFocusedTransform() {
    eng::Transform* t = target.Get();
    if (!t || !playerCamera) return;
    // Multiplied on the right, the offset turns the object about its own axes, not about those of
    // the camera.
    t->SetPositionAndRotation(FocusedPosition(), FocusedRotation() * focusedRotationOffset);
    t->SetLocalScale(focusScale);
}

void FocusableObject::SnapToOriginalPose() {
    eng::Transform* t = target.Get();
    if (!t) return;
    t->SetPositionAndRotation(originalPosition, originalRotation);
    t->SetLocalScale(originalScale);
}

// The focused object stays glued to the view while the camera looks around.
void FocusableObject::LateUpdate() {
    // A travel or an external owner is writing the transform in the excluded cases, and writing
    // here as well would undo its movement each frame.
    if (!externalControl && isFocused && !isTransitioning) ApplyFocusedTransform();
}

// Deactivated, the object is back at rest; its flags stay as they are.
void FocusableObject::OnDisable() { RestoreOriginalPose(); }

void FocusableObject::KillTravel() {
    transitionSequence.Kill();
    transitionSequence = {};
}
