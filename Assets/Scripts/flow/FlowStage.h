#pragma once
// The table every flow acts on: the camera and its look, the shotgun and its focus, the player's
// input lock, the resting poses the flows return to, and the transform movements they all use.
#include <functional>
#include <string>

#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Routine.h"
#include "flow/GameFlowState.h"
#include "flow/TransformPose.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

class FocusableObject;
class InteractionUIController;
class LimitedCameraLook;
class ShotGunReloadAnimator;
class ShotGunState;
class WASDCameraMovement;

struct FlowStageSettings {
    // --- Player input ---
    eng::Ref<WASDCameraMovement> cameraMovement;
    eng::Ref<LimitedCameraLook> cameraLook;
    eng::Ref<FocusableObject> shotGunFocus;
    eng::Ref<InteractionUIController> interactionUI;

    // --- The shotgun ---
    eng::Ref<eng::Transform> shotGun;
    eng::Ref<ShotGunState> shotGunState;
    eng::Ref<ShotGunReloadAnimator> shotGunReloadAnimator;
    eng::EaseCurve reloadTransitionCurve;  // also the fallback of every movement without a curve

    bool logShellInventory = false;
};

struct WorldPose {
    eng::Vec3 position{0.0f};
    eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class FlowStage {
public:
    // `owner` is the component the log lines name.
    FlowStage(FlowStageSettings& settings, const eng::Object& owner) : settings(settings), owner(owner) {}

    const FlowStageSettings& Settings() const { return settings; }
    GameFlowState State() const { return state; }
    void SetState(GameFlowState value) { state = value; }

    // Resting poses of the camera and the shotgun, taken from the scene.
    void CaptureRestingPoses();
    WorldPose RestingCameraPose() const { return restingCamera; }
    void SetRestingCameraPose(WorldPose pose) { restingCamera = pose; }

    void SetPlayerInputLocked(bool locked);
    bool IsPlayerInputLocked() const { return playerInputLocked; }
    eng::Transform* CameraTransform() const;
    void SetCameraLookExternal(bool external);
    void ResetCameraLook();
    void ResetCameraLookAndRelease();
    void HideFocusActions();
    // Input locked, focus buttons hidden, the look handed to the flow: every move of the camera starts so.
    void TakeCamera();
    void SetShotGunExternalControl(bool external);
    bool IsShotGunHeldInFocus() const;
    void ApplyShotGunFocusedTransform();
    // The shotgun state, looked up in the scene when none is set.
    ShotGunState* FindShotGunState();
    bool HasAvailableShotGunShell() const;
    int RemainingShellCount() const;
    bool IsShotGunEmpty() const { return RemainingShellCount() <= 0; }
    std::string LoadedShellSummary() const;

    WorldPose CameraLocalPose(eng::Vec3 localPosition, eng::Vec3 localEulerAngles) const;
    eng::Routine TweenTransform(eng::Ref<eng::Transform> target, eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale,
                                float duration, bool includeScale, const eng::EaseCurve* curve,
                                std::function<void()> onUpdate = nullptr);
    eng::Routine TweenCamera(eng::Transform* camera, WorldPose pose, float duration, const eng::EaseCurve* curve);
    eng::Routine TweenShotGunTransform(ShotGunMovePurpose purpose, eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale,
                                       float duration, const eng::EaseCurve* curve);
    // To an authored world pose (scale included); camera-local poses go through CameraLocalPose.
    eng::Routine TweenShotGunToPose(ShotGunMovePurpose purpose, const TransformPose& pose, const eng::EaseCurve* curve);
    eng::Routine ReturnShotGunToRest(ShotGunMovePurpose purpose, float duration, const eng::EaseCurve* curve);
    void KillActiveTween();
    // Camera and shotgun straight back to rest, their moves cut short.
    void SnapToRestingPoses();

    void LogShellInventory(const std::string& message) const;
    const eng::Object& Owner() const { return owner; }

private:
    FlowStageSettings& settings;
    const eng::Object& owner;
    GameFlowState state = GameFlowState::NotStarted;
    bool playerInputLocked = false;
    WorldPose restingCamera;
    eng::Vec3 restingShotGunPosition{0.0f};
    eng::Quat restingShotGunRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 restingShotGunScale{1.0f};
    eng::Sequence activeTransformTween;
};
