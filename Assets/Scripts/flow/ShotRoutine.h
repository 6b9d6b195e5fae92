#pragma once
// The shared shot routine: any shooter at any target, one shell or a burst; the hit screen wait,
// the hit, and the eject phase after every shot. Remembers how the last shot went.
#include <functional>

#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Routine.h"
#include "flow/TransformPose.h"

class AmmoSupplyFlow;
class FlowStage;
class ShotGunShootEnemyAnimator;
class ShotGunShootPlayerAnimator;
class VictorySettlementFlow;

struct ShotSettings {
    // --- Shoot player flow (camera-local pose) ---
    eng::Ref<ShotGunShootPlayerAnimator> shotGunShootPlayerAnimator;
    // scale, moveDuration, transitionCurve: shotGunShootPlayerScale, shootPlayerShotGunMoveDuration, shootPlayerTransitionCurve
    TransformPose shotGunShootPlayerCamera;
    float playerShootCameraReturnDuration = 0.2f;

    // --- Shoot enemy flow (camera-local pose) ---
    eng::Ref<ShotGunShootEnemyAnimator> shotGunShootEnemyAnimator;
    // scale, moveDuration, transitionCurve: shotGunShootEnemyScale, shootEnemyShotGunMoveDuration, shootEnemyTransitionCurve
    TransformPose shotGunShootEnemyCamera;

    // --- Enemy shoot player flow (world pose) ---
    // scale, moveDuration, transitionCurve: enemyShootPlayerShotGunScale, ...MoveDuration, enemyShootPlayerTransitionCurve
    TransformPose enemyShootPlayerShotGunWorld;

    // --- Enemy shoot enemy flow (world pose) ---
    // scale, moveDuration, transitionCurve: enemyShootEnemyShotGunScale, ...MoveDuration, enemyShootEnemyTransitionCurve
    TransformPose enemyShootEnemyShotGunWorld;

    // --- Enemy shot eject flow (world pose) ---
    // scale, moveDuration, transitionCurve: enemyShotGunEjectScale, enemyShotGunEjectMoveDuration, enemyEjectTransitionCurve
    TransformPose enemyShotGunEjectWorld;

    // --- Shoot player eject flow (camera-local pose) ---
    // scale, moveDuration, transitionCurve: shotGunEjectScale, ejectShotGunMoveDuration, ejectTransitionCurve
    TransformPose shotGunEjectCamera;
    float ejectShotGunReturnDuration = 0.45f;

    float playerHitScreenEffectStartGraceDuration = 0.2f;
    // A hit screen effect that never reports its end (switched off mid-effect) holds the shot no longer.
    float playerHitScreenEffectMaxWaitDuration = 5.0f;
};

class ShotRoutine {
public:
    ShotRoutine(const ShotSettings& settings, FlowStage& stage, AmmoSupplyFlow& supply, const VictorySettlementFlow& victory)
        : settings(settings), stage(stage), supply(supply), victory(victory) {}

    // Fires up to `shotCount` shells (values below 2 mean 1).
    eng::Routine RunShotGunShootFlow(ShotGunFireEffectContext context, int shotCount);
    eng::Routine RunShootPlayerEjectPhase(eng::Transform* camera, ShotGunShellKind firedKind, bool moveToEjectPositionBeforeBolt,
                                          bool useEnemyWorldEjectPosition, std::function<void()> onShellEjected,
                                          bool returnToInitialAfterEject);
    // The camera back to rest before the player's shot at the enemy and before an eject.
    eng::Routine ReturnCameraToInitialPoseBeforePlayerShot();

    bool IsShotGunDepletedAfterLastShot() const { return shotGunDepletedAfterLastShot; }
    // The shotgun still holds shells and the last one fired hands the turn over.
    bool ForcesTurnSwapAfterLastShot() const;

private:
    const TransformPose& AimPoseFor(ShotGunFireEffectContext context) const;
    eng::Routine PlayShootAnimation(ShotGunShellKind kind, ShotGunFireEffectContext context);
    eng::Routine WaitForPlayerHitScreenEffect(const bool& started, const bool& completed);

    const ShotSettings& settings;
    FlowStage& stage;
    AmmoSupplyFlow& supply;
    const VictorySettlementFlow& victory;
    ShotGunShellKind lastFiredShellKind = ShotGunShellKind::Blank;
    bool shotGunDepletedAfterLastShot = false;
};
