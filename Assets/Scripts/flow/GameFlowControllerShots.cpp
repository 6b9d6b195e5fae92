// The shared shot routine (any shooter, any target, one shell or a burst), the player's two
// shot actions, the eject phase after every shot and the turn rule after a player's shot.
#include "interaction/FocusableObject.h"
#include "flow/GameFlowController.h"
#include "run/GameGlobalManager.h"
#include "camera/LimitedCameraLook.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"
#include "core/Format.h"

// Fires the shotgun for both sides through one routine: a caller builds ShotParameters, and
// RunShotGunShootFlow aims, consumes a shell, plays the shot, resolves the hit and ejects,
// repeating this for a burst. Its outcome is left in lastFiredShellKind and
// shotGunDepletedAfterLastShot, which callers read after awaiting it and before another shot
// overwrites them. The player's two actions use these values to decide whether the enemy acts
// next. When a shot empties the shotgun, the routine itself brings new ammo, so the callers do not
// start an enemy turn then.
eng::Routine GameFlowController::RunShootPlayerFlow() {
    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    // Consuming the count uses up the burst, so it applies to this action and not the next.
    // Without a manager a single shell is fired.
    const int burst = run ? run->ConsumePlayerNextShotBurstCount() : 1;
    co_await RunShotGunShootFlow(ShotParametersFor(ShotGunFireEffectContext::PlayerShootsPlayer, burst));

    // An emptied shotgun takes precedence over the swap: the enemy would have no shell to fire
    // until the next reload.
    if (!shotGunDepletedAfterLastShot && ShotGunShellRules::ForcesTurnSwap(lastFiredShellKind))
        co_await RunForcedEnemyTurnAfterPlayerShot();
    shootPlayerRoutine.Clear();
}

eng::Routine GameFlowController::RunShootEnemyFlow() {
    co_await ReturnCameraToInitialPoseBeforePlayerShot();

    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    const int burst = run ? run->ConsumePlayerNextShotBurstCount() : 1;
    co_await RunShotGunShootFlow(ShotParametersFor(ShotGunFireEffectContext::PlayerShootsEnemy, burst));

    // The order of these branches is the turn rule. Victory comes first. A forced swap comes
    // before the enemyActsAfterPlayerShootsEnemy test, so it works with that setting off. The skip
    // is consumed last, so it is spent just when an ordinary enemy turn would have followed.
    if (victorySettlementRequested) {
        ClearEnemyTurnIntentSequence();
        co_await RunPendingVictorySettlementFlow();
    } else if (!shotGunDepletedAfterLastShot && ShotGunShellRules::ForcesTurnSwap(lastFiredShellKind)) {
        co_await RunForcedEnemyTurnAfterPlayerShot();  // a pending skip stays pending
    } else if (!enemyActsAfterPlayerShootsEnemy || shotGunDepletedAfterLastShot) {
        // No enemy turn follows, so the announced intents are dropped. After an empty shotgun, the
        // next reload prepares new ones.
        ClearEnemyTurnIntentSequence();
    } else if (run && run->ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy()) {
        // The player keeps the turn; the announced intents stay as they are.
    } else {
        co_await RunNotificationFlow(NotificationMessageKind::TurnChanged, turnChangedNotificationMessage);
        co_await RunEnemyTurnShotFlow();
    }
    shootEnemyRoutine.Clear();
}

// Leaves input locked and the camera under external control when it finishes; the caller's later
// steps must release both. With no camera it does nothing at all.
eng::Routine GameFlowController::ReturnCameraToInitialPoseBeforePlayerShot() {
    eng::Transform* camera = CameraTransform();
    if (!camera) co_return;
    SetPlayerInputLocked(true);
    HideFocusActions();
    SetCameraLookExternal(true);
    co_await TweenTransform(camera, initialCameraPosition, initialCameraRotation, eng::Vec3(1.0f), playerShootCameraReturnDuration,
                            false, &shootPlayerTransitionCurve);
    if (cameraLook) cameraLook->ResetLookToStartingRotation();
}

// The four callers of the shot routine and their settings: the player's shots aim from camera-local
// poses, the enemy's from world poses and eject at the enemy's pose.
GameFlowController::ShotParameters GameFlowController::ShotParametersFor(ShotGunFireEffectContext context, int shotCount) const {
    using C = ShotGunFireEffectContext;
    switch (context) {
        case C::PlayerShootsPlayer:
            // The first flag selects camera-local aiming, the second the enemy's eject pose. The
            // curve is passed as a pointer to a member, so the parameters must not outlive the
            // controller.
            return {context, true, shotGunShootPlayerCameraPosition, shotGunShootPlayerCameraEulerAngles, shotGunShootPlayerScale,
                    shootPlayerShotGunMoveDuration, &shootPlayerTransitionCurve, false, shotCount};
        case C::PlayerShootsEnemy:
            return {context, true, shotGunShootEnemyCameraPosition, shotGunShootEnemyCameraEulerAngles, shotGunShootEnemyScale,
                    shootEnemyShotGunMoveDuration, &shootEnemyTransitionCurve, false, shotCount};
        case C::EnemyShootsPlayer:
            // The enemy's cases fix the count at 1 whatever shotCount says, so bursts belong to
            // the player.
            return {context, false, enemyShootPlayerShotGunWorldPosition, enemyShootPlayerShotGunWorldEulerAngles,
                    enemyShootPlayerShotGunScale, enemyShootPlayerShotGunMoveDuration, &enemyShootPlayerTransitionCurve, true, 1};
        case C::EnemyShootsEnemy:
            return {context, false, enemyShootEnemyShotGunWorldPosition, enemyShootEnemyShotGunWorldEulerAngles,
                    enemyShootEnemyShotGunScale, enemyShootEnemyShotGunMoveDuration, &enemyShootEnemyTransitionCurve, true, 1};
    }
    return {};
}

// Peeks without consuming, so it can be called repeatedly with no effect on the loaded shells.
bool GameFlowController::HasAvailableShotGunShell() const {
    ShotGunShellKind kind;
    return shotGunState && shotGunState->TryPeekNextShell(kind);
}

// Takes its parameters by value so that they live in the coroutine frame: callers pass a
// temporary, and the routine suspends many times.
eng::Routine GameFlowController::RunShotGunShootFlow(ShotParameters shot) {
    // Decided by who is hit, not who shoots, and kept so that the completed event at the end
    // matches the started one.
    const bool atPlayer = GetHitCharacter(shot.fireEffectContext) == GameCharacter::Player;
    if (atPlayer) {
        GameEventBus::Publish(ShootPlayerStartedEvent{});
    } else {
        GameEventBus::Publish(ShootEnemyStartedEvent{});
    }
    // Reset so that callers cannot read the result of an earlier shot.
    shotGunDepletedAfterLastShot = false;
    SetPlayerInputLocked(true);
    HideFocusActions();
    SetCameraLookExternal(true);
    if (shotGunFocus) shotGunFocus->BeginExternalControl();
    eng::Transform* camera = CameraTransform();
    bool firedAnyShell = false;
    // Counts below 2, including zero and negative ones, become a single shot.
    const int shotCount = shot.requestedShotCount < 2 ? 1 : shot.requestedShotCount;

    for (int shotIndex = 0; shotIndex < shotCount; ++shotIndex) {
        // Ends the loop before any shell is fired when the shotgun is empty at the start.
        if (!HasAvailableShotGunShell()) break;

        if (shotGun) {
            if (shot.useCameraReferenceFrame) {
                // Without a camera the aiming move is skipped, but the shell is still fired.
                if (camera) {
                    const Pose aim = CameraLocalPose(shot.shotGunPosition, shot.shotGunEulerAngles);
                    co_await TweenShotGunTransform(ShotGunMovePurpose::ShootAimMove, aim.position, aim.rotation, shot.shotGunScale,
                                                   shot.shotGunMoveDuration, shot.transitionCurve);
                }
            } else {
                co_await TweenShotGunTransform(ShotGunMovePurpose::ShootAimMove, shot.shotGunPosition,
                                               eng::Euler(shot.shotGunEulerAngles), shot.shotGunScale, shot.shotGunMoveDuration,
                                               shot.transitionCurve);
            }
        }

        // The shell is consumed before the animation, so the count and summary below already
        // exclude it.
        ShotGunShellFiredModifier fired(shotGunState ? shotGunState->ConsumeNextShell() : ShotGunShellKind::Blank,
                                        shot.fireEffectContext);
        GameEventBus::Publish(fired);
        // Read back after publishing, so a kind changed on the event by then is the one used for
        // the animation, the damage and the turn rule.
        const ShotGunShellKind firedKind = fired.ShellKind;

        firedAnyShell = true;
        lastFiredShellKind = firedKind;
        // Overwritten by each shell of a burst, so the value left at the end belongs to the last
        // one.
        shotGunDepletedAfterLastShot = shotGunState && shotGunState->RemainingShellCount() <= 0;
        LogShellInventory(eng::Format("ShotGun fired shell kind: {0}. After shot: {1}", ToString(firedKind),
                                      shotGunState ? shotGunState->GetLoadedShellSummary() : std::string()));

        // Only shells with base damage that are aimed at the player are followed by a wait for the
        // screen effect. Shots at the enemy go straight on to the hit event.
        const bool awaitHitEffect = ShotGunShellRules::GetBaseDamage(firedKind) > 0 &&
                                    (shot.fireEffectContext == ShotGunFireEffectContext::PlayerShootsPlayer ||
                                     shot.fireEffectContext == ShotGunFireEffectContext::EnemyShootsPlayer);
        bool hitEffectStarted = false;
        bool hitEffectCompleted = false;
        // Subscribed before the animation starts, because the effect may start or even finish
        // while it is still playing.
        EventSubscription startedSubscription;
        EventSubscription completedSubscription;
        if (awaitHitEffect) {
            // The handlers write to locals of this coroutine. These stay alive across its
            // suspensions, and the subscriptions are disposed of before this pass ends.
            bool* started = &hitEffectStarted;
            bool* completed = &hitEffectCompleted;
            startedSubscription =
                GameEventBus::Subscribe<PlayerHitScreenEffectStartedEvent>([started](const PlayerHitScreenEffectStartedEvent&) { *started = true; });
            completedSubscription = GameEventBus::Subscribe<PlayerHitScreenEffectCompletedEvent>(
                [completed](const PlayerHitScreenEffectCompletedEvent&) { *completed = true; });
        }

        co_await PlayShootAnimation(firedKind, shot.fireEffectContext);

        if (awaitHitEffect) {
            co_await WaitForPlayerHitScreenEffect(hitEffectStarted, hitEffectCompleted);
            startedSubscription.Dispose();
            completedSubscription.Dispose();
        }

        // Published before burstContinues is worked out, so a victory requested while this event
        // is handled already stops the burst.
        GameEventBus::Publish(ShotGunHitResolvedEvent(firedKind, shot.fireEffectContext, GetHitCharacter(shot.fireEffectContext),
                                                      ShotGunShellRules::GetBaseDamage(firedKind)));

        // Example: a burst of 3 with 2 shells loaded. At index 0 one shell is left, so it
        // continues; at index 1 the shotgun is empty, so it stops after two shots.
        const bool burstContinues = shotIndex < shotCount - 1 && !shotGunDepletedAfterLastShot && !victorySettlementRequested &&
                                    HasAvailableShotGunShell();
        // The shotgun returns to its initial pose after the last shell. Between shells of a burst
        // it goes from the eject pose straight to the next aim.
        co_await RunShootPlayerEjectPhase(camera, firedKind, true, shot.useEnemyWorldEjectPosition, nullptr, !burstContinues);
        if (!burstContinues) break;
    }

    // Reports an empty shotgun even when nothing was fired, so callers do not pass the turn. No
    // supply starts in that case, as the branch below also needs a fired shell.
    if (!firedAnyShell) shotGunDepletedAfterLastShot = !shotGunState || shotGunState->RemainingShellCount() <= 0;
    ResetCameraLookAndRelease();
    if (shotGunFocus) shotGunFocus->EndExternalControl();
    if (firedAnyShell && shotGunDepletedAfterLastShot) {
        co_await RunNotificationFlow(NotificationMessageKind::AmmoDepleted, ammoDepletedNotificationMessage);
        co_await RunAmmoBoxSupplyFlow();
        state = GameFlowState::Gameplay;
    }
    // Unlocked after any notification and supply, and before the completed event, whose handlers
    // therefore find input released.
    SetPlayerInputLocked(false);
    if (atPlayer) {
        GameEventBus::Publish(ShootPlayerCompletedEvent{});
    } else {
        GameEventBus::Publish(ShootEnemyCompletedEvent{});
    }
}

eng::Routine GameFlowController::PlayShootAnimation(ShotGunShellKind kind, ShotGunFireEffectContext context) {
    // Only the player shooting themself uses the shoot-player animator; every other shot the other one.
    if (context == ShotGunFireEffectContext::PlayerShootsPlayer) {
        // A missing animator skips the animation alone; the shell stays spent and the hit is still
        // resolved.
        if (shotGunShootPlayerAnimator) co_await shotGunShootPlayerAnimator->PlayShootPlayer(kind, context);
    } else if (shotGunShootEnemyAnimator) {
        co_await shotGunShootEnemyAnimator->PlayShootEnemy(kind, context);
    }
}

// Holds references to the caller's flags, so it must be awaited while they are in scope, as the
// shot routine does.
eng::Routine GameFlowController::WaitForPlayerHitScreenEffect(const bool& started, const bool& completed) {
    float elapsed = 0.0f;
    // Limits how long a missing effect can hold up the shot. With a grace of 0.1 s and frames of
    // 0.04 s, elapsed runs 0.04, 0.08, 0.12 and the wait gives up after three frames.
    while (!started && elapsed < playerHitScreenEffectStartGraceDuration) {
        elapsed += eng::Time::DeltaTime();
        co_await eng::NextFrame();
    }
    if (!started) co_return;
    while (!completed) co_await eng::NextFrame();
}

// Moves the shotgun to the eject pose, pulls the bolt and optionally brings it back. Shared by
// fired shells and by shells ejected through an item, which pass onShellEjected to learn when the
// shell is out.
eng::Routine GameFlowController::RunShootPlayerEjectPhase(eng::Transform* camera, ShotGunShellKind firedKind,
                                                          bool moveToEjectPositionBeforeBolt, bool useEnemyWorldEjectPosition,
                                                          std::function<void()> onShellEjected, bool returnToInitialAfterEject) {
    if (moveToEjectPositionBeforeBolt && shotGun) {
        if (useEnemyWorldEjectPosition) {
            // The enemy's pose is in world space and needs no camera. The player's pose is derived
            // from the camera, and without one that move is skipped.
            co_await TweenShotGunTransform(ShotGunMovePurpose::EjectMove, enemyShotGunEjectWorldPosition,
                                           eng::Euler(enemyShotGunEjectWorldEulerAngles), enemyShotGunEjectScale,
                                           enemyShotGunEjectMoveDuration, &enemyEjectTransitionCurve);
        } else if (camera) {
            const Pose eject = CameraLocalPose(shotGunEjectCameraPosition, shotGunEjectCameraEulerAngles);
            co_await TweenShotGunTransform(ShotGunMovePurpose::EjectMove, eject.position, eject.rotation, shotGunEjectScale,
                                           ejectShotGunMoveDuration, &ejectTransitionCurve);
        }
    }

    if (shotGunReloadAnimator) {
        // A copy for the closure below, which then holds its own reference instead of reaching
        // through the controller.
        eng::Ref<eng::Transform> gun = shotGun;
        // Named, not written inside the co_await: GCC 12 destroys a closure made there twice.
        std::function<void()> onBoltPulled = [firedKind, gun, onShellEjected] {
            GameEventBus::Publish(ShotGunShellEjectRequestedEvent(firedKind, gun));
            if (onShellEjected) onShellEjected();
        };
        co_await shotGunReloadAnimator->PlayBolt(std::move(onBoltPulled));
    } else if (onShellEjected) {
        // Without an animator the callback still runs, so an ejecting item still reports its
        // shell. The eject request event is not published on this path.
        onShellEjected();
    }

    if (returnToInitialAfterEject && shotGun)
        co_await TweenShotGunTransform(ShotGunMovePurpose::EjectReturn, initialShotGunPosition, initialShotGunRotation,
                                       initialShotGunScale, ejectShotGunReturnDuration, &ejectTransitionCurve);
}
