// The ammo supply (a box drops and fills with the level's shells) and the reload.
#include "props/AmmoBoxAnimator.h"
#include "shotgun/BulletSpawner.h"
#include "props/DissolveAnimator.h"
#include "interaction/FocusableObject.h"
#include "flow/GameFlowController.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"
#include "physics/Rigidbody.h"

// Brings new ammo in two separate stages that share the spawned box, its animator and the bullet
// spawner. The supply drops a box, fills it with the level's shells and opens it, advancing state
// as it goes. The reload later takes the camera and shotgun, moves the box into place, loads the
// spawned kinds in random order and prepares the enemy's intents. The supply must come first,
// since the reload takes its shells from what was spawned.
eng::Routine GameFlowController::RunAmmoBoxSupplyFlow() {
    state = GameFlowState::AmmoBoxFalling;
    SpawnAmmoBox();
    // Taken when no box could be spawned or it is already gone. state is still AmmoBoxFalling
    // then, so callers set it back to Gameplay themselves.
    if (!spawnedAmmoBox) co_return;
    if (spawnedAmmoBoxAnimator) co_await spawnedAmmoBoxAnimator->PlayDrop();
    if (bulletSpawnDelayAfterAmmoBoxSpawn > 0.0f) co_await eng::WaitForSeconds(bulletSpawnDelayAfterAmmoBoxSpawn);

    state = GameFlowState::SpawningBullets;
    if (bulletSpawner) {
        GameEventBus::Publish(BulletsSpawnRequestedEvent{});
        // The box is tested again because the drop and the delay suspend this routine, and it may
        // have been destroyed meanwhile.
        bulletSpawner->SetSpawnedBulletsParent(spawnedAmmoBox ? &spawnedAmmoBox->GetTransform() : nullptr);
        bulletSpawner->SpawnLevelBullets();
        const std::string& combination = bulletSpawner->SpawnedCombinationName();
        LogShellInventory(eng::Format("Spawned shells: Level={0}, Live={1}, Blank={2}{3}", bulletSpawner->SpawnedLevel(),
                                      bulletSpawner->SpawnedLiveShellCount(), bulletSpawner->SpawnedBlankShellCount(),
                                      eng::IsNullOrWhiteSpace(combination) ? std::string() : ", Combination=" + combination));
        GameEventBus::Publish(BulletsSpawnedEvent{});
    } else {
        eng::Log::Warning("Game flow has no BulletSpawner assigned.", this);
    }

    state = GameFlowState::OpeningAmmoBox;
    if (spawnedAmmoBoxAnimator) co_await spawnedAmmoBoxAnimator->PlayOpenCover();
}

void GameFlowController::SpawnAmmoBox() {
    if (!ammoBoxTemplate) {
        eng::Log::Error("Game flow cannot spawn an ammo box because no prefab is assigned.", this);
        return;
    }
    // One box exists at a time: a box left over from an earlier supply is destroyed here, and both
    // references are cleared before the new one is created.
    if (spawnedAmmoBox) eng::Destroy(spawnedAmmoBox.Get());
    spawnedAmmoBox = nullptr;
    spawnedAmmoBoxAnimator = nullptr;

    eng::GameObject* box =
        eng::Instantiate(*ammoBoxTemplate, ammoBoxSpawnPosition, eng::Euler(ammoBoxSpawnRotation), ammoBoxParent.Get());
    spawnedAmmoBox = box;
    GameEventBus::Publish(AmmoBoxSpawnedEvent(box));
    if (!spawnedAmmoBox) return;  // a handler may have destroyed it already

    AmmoBoxAnimator* animator = box->GetComponent<AmmoBoxAnimator>();
    // A template without an animator gets one added, so the drop and cover steps work for it too.
    if (!animator) animator = box->AddComponent<AmmoBoxAnimator>();
    spawnedAmmoBoxAnimator = animator;
    // Configured here, before the supply flow awaits PlayDrop and PlayOpenCover, which depend on
    // these settings.
    animator->ConfigureDrop(ammoBoxLandingPosition, ammoBoxLandingRotation, ammoBoxDropDuration, ammoBoxDropCurve);
    animator->ConfigureCover(coverChildName, closedCoverEulerAngles, openCoverEulerAngles, openDuration, openCurve);
    animator->DisablePhysics();
}

eng::Routine GameFlowController::RunReloadFlow() {
    // Read before BeginExternalControl, so it tells how the shotgun was held when the reload
    // began.
    const bool heldInFocus = shotGunFocus && shotGunFocus->IsFocused();

    GameEventBus::Publish(ReloadStartedEvent{});
    SetPlayerInputLocked(true);
    HideFocusActions();
    SetCameraLookExternal(true);
    if (shotGunFocus) shotGunFocus->BeginExternalControl();

    if (eng::Transform* camera = CameraTransform()) {
        // A shotgun held in focus follows the camera back to its resting pose.
        std::function<void()> follow;
        if (heldInFocus) {
            auto applyFocused = [this] {
                if (shotGunFocus) shotGunFocus->ApplyExternalFocusedTransform();
            };
            // Applied once before the tween and once after it as well, so the shotgun matches the
            // camera at both ends of the move and not just during its steps.
            applyFocused();
            follow = applyFocused;
        }
        co_await TweenTransform(camera, initialCameraPosition, initialCameraRotation, eng::Vec3(1.0f), reloadCameraMoveDuration,
                                false, nullptr, follow);
        if (heldInFocus && shotGunFocus) shotGunFocus->ApplyExternalFocusedTransform();
    }

    if (shotGun)
        co_await TweenShotGunTransform(ShotGunMovePurpose::ReloadMove, shotGunReloadPosition, eng::Euler(shotGunReloadEulerAngles),
                                       shotGunReloadScale, reloadShotGunMoveDuration, nullptr);

    if (spawnedAmmoBox) {
        // Physics is switched off first, so that gravity and collisions do not pull the box away
        // from the tweened path.
        DisableAmmoBoxPhysics(*spawnedAmmoBox);
        co_await TweenTransform(&spawnedAmmoBox->GetTransform(), ammoBoxReloadPosition, eng::Euler(ammoBoxReloadEulerAngles),
                                ammoBoxReloadScale, reloadAmmoBoxMoveDuration, true, nullptr);
    }

    // Removes the bullet objects but not the record of them: the shell count and kinds are still
    // read below, so this call must leave both in place.
    if (bulletSpawner) bulletSpawner->DestroySpawnedBulletEntities();
    if (skippedLoadAnimationDelay > 0.0f) co_await eng::WaitForSeconds(skippedLoadAnimationDelay);

    if (shotGun && shotGunReloadAnimator)
        co_await shotGunReloadAnimator->PlayReload(bulletSpawner ? bulletSpawner->SpawnedShellCount() : 0);

    if (shotGunState && bulletSpawner) {
        // Intents are prepared after loading, so the new sequence belongs to the freshly loaded
        // shells and replaces what was cleared when the shotgun ran empty.
        shotGunState->LoadShells(GetRandomizedSpawnedShellKinds());
        LogShellInventory("Loaded shells: " + shotGunState->GetLoadedShellSummary());
        PrepareEnemyTurnIntentSequence();
    }

    // When this is off, the box stays in the scene until the next SpawnAmmoBox destroys it.
    if (dissolveAmmoBoxAfterReload) co_await DissolveSpawnedAmmoBox();
    if (postBoltReturnDelay > 0.0f) co_await eng::WaitForSeconds(postBoltReturnDelay);

    if (shotGun)
        co_await TweenShotGunTransform(ShotGunMovePurpose::ReloadReturn, initialShotGunPosition, initialShotGunRotation,
                                       initialShotGunScale, reloadShotGunReturnDuration, nullptr);

    // Camera, shotgun and input are handed back before ReloadCompletedEvent, so its handlers find
    // control already returned.
    ResetCameraLookAndRelease();
    if (shotGunFocus) shotGunFocus->EndExternalControl();
    SetPlayerInputLocked(false);
    GameEventBus::Publish(ReloadCompletedEvent{});
    reloadRoutine.Clear();
}

std::vector<ShotGunShellKind> GameFlowController::GetRandomizedSpawnedShellKinds() const {
    if (!bulletSpawner) return {};
    // A copy, so shuffling leaves the spawner's own list in its order. Two live shells and one
    // blank remain two and one; just the sequence changes.
    std::vector<ShotGunShellKind> kinds = bulletSpawner->SpawnedShellKinds();
    eng::GameRandom().Shuffle(kinds);
    return kinds;
}

eng::Routine GameFlowController::DissolveSpawnedAmmoBox() {
    if (!spawnedAmmoBox) co_return;
    // Keeps hold of this particular box while the dissolve is looked up and awaited, whatever
    // happens to the member.
    eng::Ref<eng::GameObject> box = spawnedAmmoBox;
    eng::Ref<DissolveAnimator> dissolve = box->GetComponent<DissolveAnimator>();
    if (!dissolve) dissolve = box->GetComponentInChildren<DissolveAnimator>(true);
    if (dissolve) {
        co_await dissolve->PlayAndWait();
    } else {
        eng::Log::Warning("Ammo box has no DissolveAnimator assigned. Destroying it without dissolve animation.", this);
        eng::Destroy(box.Get());
    }
    // Both references are dropped on either path, so later code does not try to move or animate a
    // box that is finished with.
    spawnedAmmoBox = nullptr;
    spawnedAmmoBoxAnimator = nullptr;
}

void GameFlowController::DisableAmmoBoxPhysics(eng::GameObject& target) {
    // The animator's own method is preferred. The rigid body is handled directly when the box has
    // none.
    if (AmmoBoxAnimator* animator = target.GetComponent<AmmoBoxAnimator>()) {
        animator->DisablePhysics();
        return;
    }
    if (eng::Rigidbody* body = target.GetComponent<eng::Rigidbody>()) {
        // Motion is stopped before the body becomes kinematic; from then on forces no longer move
        // it and the tween alone sets its position.
        body->SetVelocity(eng::Vec3(0.0f));
        body->SetAngularVelocity(eng::Vec3(0.0f));
        body->isKinematic = true;
        body->useGravity = false;
    }
}
