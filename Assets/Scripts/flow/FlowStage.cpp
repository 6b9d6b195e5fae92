// The camera, the shotgun, the input lock and the transform movements every flow uses.
#include "flow/FlowStage.h"

#include "camera/LimitedCameraLook.h"
#include "camera/WASDCameraMovement.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "interaction/FocusableObject.h"
#include "interaction/InteractionUIController.h"
#include "shotgun/ShotGunState.h"
#include "tween/TweenSystem.h"

// Gives the flows shared control of the camera, the shotgun and the player's input. The poses must
// be captured while camera and shotgun are at rest, because the return moves and
// SnapToRestingPoses replay what was stored. Camera and shotgun moves all go through
// TweenTransform, which remembers the last started tween for KillActiveTween. The input lock and
// the external look control are separate switches: TakeCamera sets both, and its callers must
// release both.
void FlowStage::CaptureRestingPoses() {
    if (eng::Transform* camera = CameraTransform()) restingCamera = {camera->Position(), camera->Rotation()};
    if (eng::Transform* gun = settings.shotGun.Get()) {
        restingShotGunPosition = gun->Position();
        restingShotGunRotation = gun->Rotation();
        // Position and rotation are world values but the scale is local, matching how the tween
        // and the snap write them back.
        restingShotGunScale = gun->LocalScale();
    }
}

void FlowStage::SetPlayerInputLocked(bool locked) {
    // Set before the event goes out, so a handler that reads the flag sees the new value. The
    // movement and look components are told after the handlers have been called.
    playerInputLocked = locked;
    GameEventBus::Publish(PlayerInputLockChangedEvent(locked));
    if (settings.cameraMovement) settings.cameraMovement->SetMovementLocked(locked);
    if (settings.cameraLook) settings.cameraLook->SetLookLocked(locked);
}

eng::Transform* FlowStage::CameraTransform() const {
    // The movement component's object counts as the camera when both are assigned. With neither,
    // callers get null and skip their camera steps.
    if (settings.cameraMovement) return &settings.cameraMovement->GetTransform();
    if (settings.cameraLook) return &settings.cameraLook->GetTransform();
    return nullptr;
}

void FlowStage::SetCameraLookExternal(bool external) {
    if (settings.cameraLook) settings.cameraLook->SetExternalControl(external);
}

void FlowStage::ResetCameraLook() {
    if (settings.cameraLook) settings.cameraLook->ResetLookToStartingRotation();
}

void FlowStage::ResetCameraLookAndRelease() {
    if (!settings.cameraLook) return;
    // The reset comes before the release, so the look component gets control back with its
    // direction already reset.
    settings.cameraLook->ResetLookToStartingRotation();
    settings.cameraLook->SetExternalControl(false);
}

void FlowStage::HideFocusActions() {
    if (settings.interactionUI) settings.interactionUI->SetFocusActionsVisible(false);
}

// There is no single counterpart: callers release the look with SetCameraLookExternal(false) or
// ResetCameraLookAndRelease, and the input with SetPlayerInputLocked(false).
void FlowStage::TakeCamera() {
    SetPlayerInputLocked(true);
    HideFocusActions();
    SetCameraLookExternal(true);
}

void FlowStage::SetShotGunExternalControl(bool external) {
    if (!settings.shotGunFocus) return;
    if (external) {
        settings.shotGunFocus->BeginExternalControl();
    } else {
        settings.shotGunFocus->EndExternalControl();
    }
}

bool FlowStage::IsShotGunHeldInFocus() const { return settings.shotGunFocus && settings.shotGunFocus->IsFocused(); }

void FlowStage::ApplyShotGunFocusedTransform() {
    if (settings.shotGunFocus) settings.shotGunFocus->ApplyExternalFocusedTransform();
}

ShotGunState* FlowStage::FindShotGunState() {
    // The found state is kept in the settings, where the shell queries below look for it. They do
    // not search themselves and answer false, 0 or an empty string while it is unset.
    if (!settings.shotGunState) settings.shotGunState = eng::FindFirst<ShotGunState>();
    return settings.shotGunState.Get();
}

bool FlowStage::HasAvailableShotGunShell() const {
    ShotGunShellKind kind;
    return settings.shotGunState && settings.shotGunState->TryPeekNextShell(kind);
}

int FlowStage::RemainingShellCount() const { return settings.shotGunState ? settings.shotGunState->RemainingShellCount() : 0; }

std::string FlowStage::LoadedShellSummary() const {
    return settings.shotGunState ? settings.shotGunState->GetLoadedShellSummary() : std::string();
}

WorldPose FlowStage::CameraLocalPose(eng::Vec3 localPosition, eng::Vec3 localEulerAngles) const {
    eng::Transform* camera = CameraTransform();
    if (!camera) return {};
    // The offset is taken in the camera's space: for an unrotated, unscaled camera at (0, 2, 0),
    // the local point (0, 0, 1) becomes (0, 2, 1). The camera's rotation stands on the left, so
    // the Euler angles turn relative to the camera.
    return {camera->TransformPoint(localPosition), camera->Rotation() * eng::Euler(localEulerAngles)};
}

// Runs the joined tweens together over one duration, then writes the goal once more so the target
// ends exactly on it. The target is held as a ref in the coroutine, which allows testing whether
// it still exists after the wait.
eng::Routine FlowStage::TweenTransform(eng::Ref<eng::Transform> target, eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale,
                                       float duration, bool includeScale, const eng::EaseCurve* curve,
                                       std::function<void()> onUpdate) {
    if (!target) co_return;
    eng::TweenSystem& tweens = eng::Tweens();
    // Two tweens on one target would fight over it. A routine still waiting on the older tween
    // resumes with completed false and returns.
    tweens.KillTweensOf(*target);
    // An empty curve counts as none; an empty fallback eases linearly.
    const eng::EaseCurve& ease = curve && !curve->IsEmpty() ? *curve : settings.reloadTransitionCurve;
    eng::Sequence move = tweens.CreateSequence();
    move.Join(tweens.Move(*target, position, duration).SetEase(ease)).Join(tweens.Rotate(*target, rotation, duration).SetEase(ease));
    if (includeScale) move.Join(tweens.Scale(*target, scale, duration).SetEase(ease));
    if (onUpdate) move.OnUpdate(std::move(onUpdate));
    activeTransformTween = move;
    const bool completed = co_await move.WaitForCompletionOrKill();
    // Another move may have started during the wait and taken this slot, so it is cleared only if
    // it still holds this move.
    if (activeTransformTween == move) activeTransformTween = {};
    // A killed move leaves the target where it is; writing its goal now would overwrite whatever
    // replaced it.
    if (!completed || !target) co_return;
    target->SetPositionAndRotation(position, rotation);
    if (includeScale) target->SetLocalScale(scale);
}

eng::Routine FlowStage::TweenCamera(eng::Transform* camera, WorldPose pose, float duration, const eng::EaseCurve* curve) {
    co_await TweenTransform(camera, pose.position, pose.rotation, eng::Vec3(1.0f), duration, false, curve);
}

eng::Routine FlowStage::TweenShotGunTransform(ShotGunMovePurpose purpose, eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale,
                                              float duration, const eng::EaseCurve* curve) {
    eng::Ref<eng::Transform> gun = settings.shotGun;
    if (!gun) co_return;
    // Published before the tween starts, so the shotgun's position is still the starting point.
    // Without a shotgun neither the started nor the completed event goes out.
    GameEventBus::Publish(ShotGunMoveStartedEvent(gun, purpose, gun->Position(), position, duration));
    // Published however the move ends: completed, killed, or its routine stopped.
    struct CompletedOnExit {
        eng::Ref<eng::Transform> gun;
        ShotGunMovePurpose purpose;
        ~CompletedOnExit() { GameEventBus::Publish(ShotGunMoveCompletedEvent(gun, purpose)); }
    } completed{gun, purpose};
    co_await TweenTransform(gun, position, rotation, scale, duration, true, curve);
}

eng::Routine FlowStage::TweenShotGunToPose(ShotGunMovePurpose purpose, const TransformPose& pose, const eng::EaseCurve* curve) {
    co_await TweenShotGunTransform(purpose, pose.position, eng::Euler(pose.eulerAngles), pose.scale, pose.moveDuration, curve);
}

// Goes back to the pose stored by CaptureRestingPoses, scale included. A null curve eases with
// reloadTransitionCurve.
eng::Routine FlowStage::ReturnShotGunToRest(ShotGunMovePurpose purpose, float duration, const eng::EaseCurve* curve) {
    co_await TweenShotGunTransform(purpose, restingShotGunPosition, restingShotGunRotation, restingShotGunScale, duration, curve);
}

void FlowStage::SnapToRestingPoses() {
    if (eng::Transform* camera = CameraTransform()) camera->SetPositionAndRotation(restingCamera.position, restingCamera.rotation);
    if (eng::Transform* gun = settings.shotGun.Get()) {
        // Killed before the pose is written, or a running tween would move the shotgun away again
        // on its next update.
        eng::Tweens().KillTweensOf(*gun);
        gun->SetPositionAndRotation(restingShotGunPosition, restingShotGunRotation);
        gun->SetLocalScale(restingShotGunScale);
    }
}

void FlowStage::KillActiveTween() {
    // The TweenTransform call waiting on this tween then ends without jumping to its goal.
    activeTransformTween.Kill();
    activeTransformTween = {};
}

void FlowStage::LogShellInventory(const std::string& message) const {
    if (settings.logShellInventory) eng::Log::Info(message, &owner);
}
