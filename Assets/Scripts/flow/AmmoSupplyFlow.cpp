// The ammo supply (a box drops and fills with the level's shells) and the reload.
#include "flow/AmmoSupplyFlow.h"

#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"
#include "flow/EnemyIntentPlanner.h"
#include "flow/FlowNotifications.h"
#include "flow/FlowStage.h"
#include "physics/Rigidbody.h"
#include "props/AmmoBoxAnimator.h"
#include "props/DissolveAnimator.h"
#include "shotgun/BulletSpawner.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunState.h"

// Stages the ammo cycle on the table as coroutines that share one box reference. The supply run
// drops a box, has the spawner create the level's shells under it and opens the cover. The reload
// run moves the shotgun and the box into place, removes the bullet objects, loads the shell kinds
// in shuffled order and can dissolve the box. It takes its shells from the spawner, so a supply
// run has to come first. Box and animator are tested again after waits, because either can be
// destroyed while a routine is suspended.
eng::Routine AmmoSupplyFlow::RunAmmoBoxSupplyFlow() {
    stage.SetState(GameFlowState::AmmoBoxFalling);
    SpawnAmmoBox();
    // Ends the run before any bullets are requested when there is no box, for instance because a
    // handler of AmmoBoxSpawnedEvent destroyed the new one.
    if (!spawnedAmmoBox) co_return;
    if (spawnedAmmoBoxAnimator) co_await spawnedAmmoBoxAnimator->PlayDrop();
    if (settings.bulletSpawnDelayAfterAmmoBoxSpawn > 0.0f) co_await eng::WaitForSeconds(settings.bulletSpawnDelayAfterAmmoBoxSpawn);

    stage.SetState(GameFlowState::SpawningBullets);
    if (BulletSpawner* spawner = settings.bulletSpawner.Get()) {
        GameEventBus::Publish(BulletsSpawnRequestedEvent{});
        // The box can vanish during the drop or the delay, so it is tested again here and the
        // spawner gets a null parent instead of a dead object.
        spawner->SetSpawnedBulletsParent(spawnedAmmoBox ? &spawnedAmmoBox->GetTransform() : nullptr);
        spawner->SpawnLevelBullets();
        const std::string& combination = spawner->SpawnedCombinationName();
        // With level 2, three live shells, two blanks and no combination name this logs "Spawned
        // shells: Level=2, Live=3, Blank=2"; a name such as Mix adds ", Combination=Mix".
        stage.LogShellInventory(eng::Format("Spawned shells: Level={0}, Live={1}, Blank={2}{3}", spawner->SpawnedLevel(),
                                            spawner->SpawnedLiveShellCount(), spawner->SpawnedBlankShellCount(),
                                            eng::IsNullOrWhiteSpace(combination) ? std::string() : ", Combination=" + combination));
        GameEventBus::Publish(BulletsSpawnedEvent{});
    } else {
        eng::Log::Warning("Game flow has no BulletSpawner assigned.", &stage.Owner());
    }

    stage.SetState(GameFlowState::OpeningAmmoBox);
    if (spawnedAmmoBoxAnimator) co_await spawnedAmmoBoxAnimator->PlayOpenCover();
}

eng::Routine AmmoSupplyFlow::RunResupplyAfterDepletion() {
    // The action that emptied the shotgun still holds the table: input stays locked through the box.
    co_await notifications.RunAmmoDepletedNotification(false);
    co_await RunAmmoBoxSupplyFlow();
    // The notification was told not to hand anything back, so the look is released here. The input
    // lock stays on for the caller to lift.
    stage.SetCameraLookExternal(false);
    stage.SetState(GameFlowState::Gameplay);
}

void AmmoSupplyFlow::SpawnAmmoBox() {
    if (!settings.ammoBoxTemplate) {
        eng::Log::Error("Game flow cannot spawn an ammo box because no prefab is assigned.", &stage.Owner());
        return;
    }
    if (spawnedAmmoBox) eng::Destroy(spawnedAmmoBox.Get());
    // Both refs are cleared before the new box is made, so leaving early after the event cannot
    // pair the old animator with the new box.
    spawnedAmmoBox = nullptr;
    spawnedAmmoBoxAnimator = nullptr;

    eng::GameObject* box = eng::Instantiate(*settings.ammoBoxTemplate, settings.ammoBoxSpawnPosition,
                                            eng::Euler(settings.ammoBoxSpawnRotation), settings.ammoBoxParent.Get());
    spawnedAmmoBox = box;
    GameEventBus::Publish(AmmoBoxSpawnedEvent(box));
    if (!spawnedAmmoBox) return;  // a handler may have destroyed it already

    AmmoBoxAnimator* animator = box->GetComponent<AmmoBoxAnimator>();
    // A template without the component gets one here, so the drop and the cover animation can be
    // set up from the settings either way.
    if (!animator) animator = box->AddComponent<AmmoBoxAnimator>();
    spawnedAmmoBoxAnimator = animator;
    animator->ConfigureDrop(settings.ammoBoxLandingPosition, settings.ammoBoxLandingRotation, settings.ammoBoxDropDuration,
                            settings.ammoBoxDropCurve);
    animator->ConfigureCover(settings.coverChildName, settings.closedCoverEulerAngles, settings.openCoverEulerAngles,
                             settings.openDuration, settings.openCurve);
    // Done before the supply run awaits PlayDrop, so that physics does not work against the
    // scripted fall.
    animator->DisablePhysics();
}

// Takes the camera and the shotgun first and gives them back last, with each awaited step
// finishing before the next begins. There is no early return: a missing camera, box, spawner or
// animator skips its own step, and the closing lines still undo TakeCamera and the external
// control.
eng::Routine AmmoSupplyFlow::RunReloadFlow() {
    // Read before the shotgun goes under external control, so the answer describes how the player
    // left it.
    const bool heldInFocus = stage.IsShotGunHeldInFocus();

    GameEventBus::Publish(ReloadStartedEvent{});
    stage.TakeCamera();
    stage.SetShotGunExternalControl(true);

    if (eng::Transform* camera = stage.CameraTransform()) {
        // A shotgun held in focus follows the camera back to its resting pose.
        std::function<void()> follow;
        if (heldInFocus) {
            FlowStage* table = &stage;
            auto applyFocused = [table] { table->ApplyShotGunFocusedTransform(); };
            // Applied once up front, so the shotgun is already in its focused pose before the
            // first tween update.
            applyFocused();
            follow = applyFocused;
        }
        const WorldPose rest = stage.RestingCameraPose();
        // The scale is ignored because includeScale is false, and the null curve makes the move
        // ease with reloadTransitionCurve.
        co_await stage.TweenTransform(camera, rest.position, rest.rotation, eng::Vec3(1.0f), settings.reloadCameraMoveDuration, false,
                                      nullptr, follow);
        // TweenTransform writes the exact final camera pose after its last update, so the shotgun
        // is aligned with it once more.
        if (heldInFocus) stage.ApplyShotGunFocusedTransform();
    }

    co_await stage.TweenShotGunToPose(ShotGunMovePurpose::ReloadMove, settings.shotGunReload, &settings.shotGunReload.transitionCurve);

    if (spawnedAmmoBox) {
        // A body that still simulates would pull the box away from the tween that follows.
        DisableAmmoBoxPhysics(*spawnedAmmoBox);
        const TransformPose& pose = settings.ammoBoxReload;
        co_await stage.TweenTransform(&spawnedAmmoBox->GetTransform(), pose.position, eng::Euler(pose.eulerAngles), pose.scale,
                                      pose.moveDuration, true, &pose.transitionCurve);
    }

    // The shell count and kinds are still read from the spawner further down, so the reload relies
    // on this call removing the bullet objects but keeping that record.
    if (settings.bulletSpawner) settings.bulletSpawner->DestroySpawnedBulletEntities();
    if (settings.skippedLoadAnimationDelay > 0.0f) co_await eng::WaitForSeconds(settings.skippedLoadAnimationDelay);

    const FlowStageSettings& table = stage.Settings();
    if (table.shotGun && table.shotGunReloadAnimator)
        co_await table.shotGunReloadAnimator->PlayReload(settings.bulletSpawner ? settings.bulletSpawner->SpawnedShellCount() : 0);

    if (table.shotGunState && settings.bulletSpawner) {
        table.shotGunState->LoadShells(GetRandomizedSpawnedShellKinds());
        stage.LogShellInventory("Loaded shells: " + table.shotGunState->GetLoadedShellSummary());
        // Drawn after the shells are loaded, so the plan is made with the new load in place.
        // Without a shotgun state or a spawner the earlier plan is left alone.
        intents.PrepareEnemyTurnIntentSequence();
    }

    // With this setting off, the box stays on the table and remains tracked until SpawnAmmoBox
    // replaces it.
    if (settings.dissolveAmmoBoxAfterReload) co_await DissolveSpawnedAmmoBox();
    if (settings.postBoltReturnDelay > 0.0f) co_await eng::WaitForSeconds(settings.postBoltReturnDelay);

    co_await stage.ReturnShotGunToRest(ShotGunMovePurpose::ReloadReturn, settings.reloadShotGunReturnDuration, nullptr);

    // Control is given back only once the shotgun is at rest, and the completed event goes out
    // last, so its handlers run with the input already unlocked.
    stage.ResetCameraLookAndRelease();
    stage.SetShotGunExternalControl(false);
    stage.SetPlayerInputLocked(false);
    GameEventBus::Publish(ReloadCompletedEvent{});
}

std::vector<ShotGunShellKind> AmmoSupplyFlow::GetRandomizedSpawnedShellKinds() const {
    if (!settings.bulletSpawner) return {};
    // The shuffle works on a copy, so the spawner keeps its own order. Only the order changes: two
    // live shells and one blank remain two live and one blank.
    std::vector<ShotGunShellKind> kinds = settings.bulletSpawner->SpawnedShellKinds();
    eng::GameRandom().Shuffle(kinds);
    return kinds;
}

eng::Routine AmmoSupplyFlow::DissolveSpawnedAmmoBox() {
    if (!spawnedAmmoBox) co_return;
    eng::Ref<eng::GameObject> box = spawnedAmmoBox;
    eng::Ref<DissolveAnimator> dissolve = box->GetComponent<DissolveAnimator>();
    if (!dissolve) dissolve = box->GetComponentInChildren<DissolveAnimator>(true);
    // Only the branch without an animator destroys the box here; after a dissolve the code just
    // lets go of its refs.
    if (dissolve) {
        co_await dissolve->PlayAndWait();
    } else {
        eng::Log::Warning("Ammo box has no DissolveAnimator assigned. Destroying it without dissolve animation.", &stage.Owner());
        eng::Destroy(box.Get());
    }
    spawnedAmmoBox = nullptr;
    spawnedAmmoBoxAnimator = nullptr;
}

// An AmmoBoxAnimator on the box handles this itself. Otherwise the body is stopped before it turns
// kinematic, so no speed from an earlier fall is left in it.
void AmmoSupplyFlow::DisableAmmoBoxPhysics(eng::GameObject& target) {
    if (AmmoBoxAnimator* animator = target.GetComponent<AmmoBoxAnimator>()) {
        animator->DisablePhysics();
        return;
    }
    if (eng::Rigidbody* body = target.GetComponent<eng::Rigidbody>()) {
        body->SetVelocity(eng::Vec3(0.0f));
        body->SetAngularVelocity(eng::Vec3(0.0f));
        body->isKinematic = true;
        body->useGravity = false;
    }
}
