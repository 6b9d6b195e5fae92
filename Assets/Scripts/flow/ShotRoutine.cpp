// The shared shot routine and the eject phase after every shot.
#include "flow/ShotRoutine.h"

#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "flow/AmmoSupplyFlow.h"
#include "flow/FlowStage.h"
#include "flow/VictorySettlementFlow.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "shotgun/ShotGunState.h"

// Fires one shell or a burst for any shooter and target, and keeps the outcome for the turn rules.
// Each shell goes through aim, consumption, animation, an optional wait for the hit screen, the
// resolved hit and the eject. A burst stops at the requested count, when the shotgun is empty, or
// once a victory settlement is requested. The last fired kind and the depletion flag describe the
// latest run, so callers read them after awaiting RunShotGunShootFlow; an empty shotgun never
// forces a turn swap.
bool ShotRoutine::ForcesTurnSwapAfterLastShot() const {
    return !shotGunDepletedAfterLastShot && ShotGunShellRules::ForcesTurnSwap(lastFiredShellKind);
}

// The player's shots aim from camera-local poses, the enemy's from world poses.
const TransformPose& ShotRoutine::AimPoseFor(ShotGunFireEffectContext context) const {
    switch (context) {
        case ShotGunFireEffectContext::PlayerShootsPlayer: return settings.shotGunShootPlayerCamera;
        case ShotGunFireEffectContext::EnemyShootsPlayer: return settings.enemyShootPlayerShotGunWorld;
        case ShotGunFireEffectContext::EnemyShootsEnemy: return settings.enemyShootEnemyShotGunWorld;
        // Covers the player shooting the enemy.
        default: return settings.shotGunShootEnemyCamera;
    }
}

eng::Routine ShotRoutine::ReturnCameraToInitialPoseBeforePlayerShot() {
    eng::Transform* camera = stage.CameraTransform();
    if (!camera) co_return;
    stage.TakeCamera();
    co_await stage.TweenCamera(camera, stage.RestingCameraPose(), settings.playerShootCameraReturnDuration,
                               &settings.shotGunShootPlayerCamera.transitionCurve);
    // Resets the look without releasing it, so the shot or eject that follows keeps the camera
    // with no gap between.
    stage.ResetCameraLook();
}

eng::Routine ShotRoutine::RunShotGunShootFlow(ShotGunFireEffectContext context, int requestedShotCount) {
    const bool atPlayer = GetHitCharacter(context) == GameCharacter::Player;
    if (atPlayer) {
        GameEventBus::Publish(ShootPlayerStartedEvent{});
    } else {
        GameEventBus::Publish(ShootEnemyStartedEvent{});
    }
    // Cleared at the start so the result of an earlier shot cannot reach the checks made after
    // this one.
    shotGunDepletedAfterLastShot = false;
    stage.TakeCamera();
    stage.SetShotGunExternalControl(true);
    eng::Transform* camera = stage.CameraTransform();
    const FlowStageSettings& table = stage.Settings();
    const TransformPose& aimPose = AimPoseFor(context);
    // Depends on the shooter, while atPlayer depends on the target: when the enemy shoots the
    // player, atPlayer is true and this is false.
    const bool cameraLocal = IsPlayerShot(context);
    bool firedAnyShell = false;
    const int shotCount = requestedShotCount < 2 ? 1 : requestedShotCount;

    for (int shotIndex = 0; shotIndex < shotCount; ++shotIndex) {
        // Tested before each shell, so a burst of 3 with 2 shells loaded fires 2.
        if (!stage.HasAvailableShotGunShell()) break;

        if (!cameraLocal) {
            co_await stage.TweenShotGunToPose(ShotGunMovePurpose::ShootAimMove, aimPose, &aimPose.transitionCurve);
        } else if (camera && table.shotGun) {
            // Worked out anew for each shell, because the pose is relative to the camera.
            const WorldPose aim = stage.CameraLocalPose(aimPose.position, aimPose.eulerAngles);
            co_await stage.TweenShotGunTransform(ShotGunMovePurpose::ShootAimMove, aim.position, aim.rotation, aimPose.scale,
                                                 aimPose.moveDuration, &aimPose.transitionCurve);
        }

        // The shell leaves the shotgun before the event goes out. Handlers may change the kind in
        // the event, so it is read back afterwards, and damage, animation and eject all use that
        // result.
        ShotGunShellFiredModifier fired(table.shotGunState ? table.shotGunState->ConsumeNextShell() : ShotGunShellKind::Blank,
                                        context);
        GameEventBus::Publish(fired);
        const ShotGunShellKind firedKind = fired.ShellKind;

        firedAnyShell = true;
        lastFiredShellKind = firedKind;
        // Set from the count after this shell; the burst, the resupply and the turn rules all
        // depend on it.
        shotGunDepletedAfterLastShot = table.shotGunState && table.shotGunState->RemainingShellCount() <= 0;
        stage.LogShellInventory(
            eng::Format("ShotGun fired shell kind: {0}. After shot: {1}", ToString(firedKind), stage.LoadedShellSummary()));

        // Only a damaging shell aimed at the player is expected to bring up the hit screen; other
        // shots skip the wait.
        const bool awaitHitEffect = ShotGunShellRules::GetBaseDamage(firedKind) > 0 && atPlayer;
        bool hitEffectStarted = false;
        bool hitEffectCompleted = false;
        EventSubscription startedSubscription;
        EventSubscription completedSubscription;
        if (awaitHitEffect) {
            // The flags live in this coroutine's frame, so the pointers stay valid across the
            // waits. Subscribing comes before the animation because the effect can start, or even
            // end, while it plays.
            bool* started = &hitEffectStarted;
            bool* completed = &hitEffectCompleted;
            startedSubscription =
                GameEventBus::Subscribe<PlayerHitScreenEffectStartedEvent>([started](const PlayerHitScreenEffectStartedEvent&) { *started = true; });
            completedSubscription = GameEventBus::Subscribe<PlayerHitScreenEffectCompletedEvent>(
                [completed](const PlayerHitScreenEffectCompletedEvent&) { *completed = true; });
        }

        co_await PlayShootAnimation(firedKind, context);

        if (awaitHitEffect) {
            co_await WaitForPlayerHitScreenEffect(hitEffectStarted, hitEffectCompleted);
            // Ended here so the handlers never outlive the flags of this pass.
            startedSubscription.Dispose();
            completedSubscription.Dispose();
        }

        // Published after the animation and the hit screen, and before the burst decision, which
        // must already know whether this hit led to a victory request.
        GameEventBus::Publish(
            ShotGunHitResolvedEvent(firedKind, context, GetHitCharacter(context), ShotGunShellRules::GetBaseDamage(firedKind)));

        // With a count of 3, index 1 can go on (1 < 2) and index 2 cannot. Any of the other
        // conditions ends the burst sooner.
        const bool burstContinues = shotIndex < shotCount - 1 && !shotGunDepletedAfterLastShot && !victory.IsRequested() &&
                                    stage.HasAvailableShotGunShell();
        // The shotgun goes back to rest only after the last shell; within a burst it moves from
        // the eject pose straight to the next aim.
        co_await RunShootPlayerEjectPhase(camera, firedKind, true, !cameraLocal, nullptr, !burstContinues);
        if (!burstContinues) break;
    }

    // No pass set the flag if nothing was fired, so it is worked out here; a missing shotgun state
    // counts as depleted.
    if (!firedAnyShell) shotGunDepletedAfterLastShot = !table.shotGunState || table.shotGunState->RemainingShellCount() <= 0;
    stage.ResetCameraLookAndRelease();
    stage.SetShotGunExternalControl(false);
    // A kill settles first: the next level brings its own box.
    if (firedAnyShell && shotGunDepletedAfterLastShot && !victory.IsRequested()) co_await supply.RunResupplyAfterDepletion();
    // Comes after any resupply, so the player cannot act while a new box is on its way.
    stage.SetPlayerInputLocked(false);
    if (atPlayer) {
        GameEventBus::Publish(ShootPlayerCompletedEvent{});
    } else {
        GameEventBus::Publish(ShootEnemyCompletedEvent{});
    }
}

eng::Routine ShotRoutine::PlayShootAnimation(ShotGunShellKind kind, ShotGunFireEffectContext context) {
    // Only the player shooting themself uses the shoot-player animator; every other shot the other one.
    if (context == ShotGunFireEffectContext::PlayerShootsPlayer) {
        // Without the animator the shot goes on at once, and the hit still counts.
        if (settings.shotGunShootPlayerAnimator) co_await settings.shotGunShootPlayerAnimator->PlayShootPlayer(kind, context);
    } else if (settings.shotGunShootEnemyAnimator) {
        co_await settings.shotGunShootEnemyAnimator->PlayShootEnemy(kind, context);
    }
}

// Waits in two stages, first for the effect to start and then for it to end. The parameters refer
// to the caller's flags, which the event handlers change during the waits, so the caller must
// await this while those flags exist.
eng::Routine ShotRoutine::WaitForPlayerHitScreenEffect(const bool& started, const bool& completed) {
    float elapsed = 0.0f;
    // With the default 0.2 s and frames of 0.125 s, the wait gives up after two frames. An effect
    // already started during the animation skips it.
    while (!started && elapsed < settings.playerHitScreenEffectStartGraceDuration) {
        elapsed += eng::Time::DeltaTime();
        co_await eng::NextFrame();
    }
    if (!started) co_return;
    // Restarted so the time spent waiting for the start does not shorten the limit for the end.
    elapsed = 0.0f;
    while (!completed && elapsed < settings.playerHitScreenEffectMaxWaitDuration) {
        elapsed += eng::Time::DeltaTime();
        co_await eng::NextFrame();
    }
    if (!completed)
        eng::Log::Warning(eng::Format("Player hit screen effect did not complete within {0} s; the shot goes on without it.",
                                      settings.playerHitScreenEffectMaxWaitDuration),
                          &stage.Owner());
}

// Moves the shotgun to an eject pose, pulls the bolt and optionally returns it to rest. The
// callback runs at the bolt pull and may be empty; ordinary shots pass none, and the item's eject
// uses it to publish its own event.
eng::Routine ShotRoutine::RunShootPlayerEjectPhase(eng::Transform* camera, ShotGunShellKind firedKind, bool moveToEjectPositionBeforeBolt,
                                                   bool useEnemyWorldEjectPosition, std::function<void()> onShellEjected,
                                                   bool returnToInitialAfterEject) {
    const FlowStageSettings& table = stage.Settings();
    if (moveToEjectPositionBeforeBolt && table.shotGun) {
        if (useEnemyWorldEjectPosition) {
            const TransformPose& pose = settings.enemyShotGunEjectWorld;
            co_await stage.TweenShotGunToPose(ShotGunMovePurpose::EjectMove, pose, &pose.transitionCurve);
        } else if (camera) {
            // Needs a camera, as the pose is relative to it; without one the bolt is pulled where
            // the shotgun is.
            const TransformPose& pose = settings.shotGunEjectCamera;
            const WorldPose eject = stage.CameraLocalPose(pose.position, pose.eulerAngles);
            co_await stage.TweenShotGunTransform(ShotGunMovePurpose::EjectMove, eject.position, eject.rotation, pose.scale,
                                                 pose.moveDuration, &pose.transitionCurve);
        }
    }

    if (table.shotGunReloadAnimator) {
        eng::Ref<eng::Transform> gun = table.shotGun;
        // Named, not written inside the co_await: GCC 12 destroys a closure made there twice.
        std::function<void()> onBoltPulled = [firedKind, gun, onShellEjected] {
            GameEventBus::Publish(ShotGunShellEjectRequestedEvent(firedKind, gun));
            if (onShellEjected) onShellEjected();
        };
        co_await table.shotGunReloadAnimator->PlayBolt(std::move(onBoltPulled));
    } else if (onShellEjected) {
        // With no reload animator there is no bolt pull to wait for, so the caller's callback runs
        // directly.
        onShellEjected();
    }

    if (returnToInitialAfterEject && table.shotGun)
        co_await stage.ReturnShotGunToRest(ShotGunMovePurpose::EjectReturn, settings.ejectShotGunReturnDuration,
                                           &settings.shotGunEjectCamera.transitionCurve);
}
