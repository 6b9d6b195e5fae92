#pragma once
// The ammo supply (a box drops and fills with the level's shells) and the reload that loads them
// into the shotgun in an order the player cannot see. Owns the one ammo box on the table.
#include <string>
#include <vector>

#include "core/GameObject.h"
#include "core/Routine.h"
#include "flow/TransformPose.h"
#include "shotgun/ShotGunShellKind.h"
#include "tween/EaseCurve.h"

class AmmoBoxAnimator;
class BulletSpawner;
class EnemyIntentPlanner;
class FlowNotifications;
class FlowStage;

struct AmmoSupplySettings {
    // --- Ammo box ---
    eng::Ref<eng::GameObject> ammoBoxTemplate;
    eng::Vec3 ammoBoxSpawnPosition{0.0f};
    eng::Vec3 ammoBoxSpawnRotation{0.0f};
    eng::Vec3 ammoBoxLandingPosition{0.0f};
    eng::Vec3 ammoBoxLandingRotation{0.0f};
    float ammoBoxDropDuration = 0.8f;
    eng::EaseCurve ammoBoxDropCurve;
    eng::Ref<eng::Transform> ammoBoxParent;
    std::string coverChildName = "Cover";

    // --- Bullets ---
    eng::Ref<BulletSpawner> bulletSpawner;
    float bulletSpawnDelayAfterAmmoBoxSpawn = 1.0f;

    // --- Open animation ---
    eng::Vec3 closedCoverEulerAngles{-90.0f, 0.0f, 0.0f};
    eng::Vec3 openCoverEulerAngles{-210.0f, 0.0f, 0.0f};
    float openDuration = 0.8f;
    eng::EaseCurve openCurve;

    // --- Reload flow (without a curve of their own the moves ease with reloadTransitionCurve) ---
    TransformPose shotGunReload{.transitionCurve = eng::EaseCurve::Empty()};  // moveDuration: reloadShotGunMoveDuration
    TransformPose ammoBoxReload{.transitionCurve = eng::EaseCurve::Empty()};  // moveDuration: reloadAmmoBoxMoveDuration
    float reloadCameraMoveDuration = 0.45f;
    float reloadShotGunReturnDuration = 0.45f;
    float skippedLoadAnimationDelay = 0.0f;

    // --- Reload animation ---
    float postBoltReturnDelay = 0.2f;

    // --- Ammo box dissolve ---
    bool dissolveAmmoBoxAfterReload = true;
};

class AmmoSupplyFlow {
public:
    AmmoSupplyFlow(const AmmoSupplySettings& settings, FlowStage& stage, FlowNotifications& notifications,
                   EnemyIntentPlanner& intents)
        : settings(settings), stage(stage), notifications(notifications), intents(intents) {}

    eng::GameObject* SpawnedAmmoBox() const { return spawnedAmmoBox.Get(); }

    eng::Routine RunAmmoBoxSupplyFlow();
    // An emptied shotgun: "Ammo depleted." and a new box, with input locked; the caller unlocks it.
    eng::Routine RunResupplyAfterDepletion();
    eng::Routine RunReloadFlow();

private:
    void SpawnAmmoBox();
    std::vector<ShotGunShellKind> GetRandomizedSpawnedShellKinds() const;
    eng::Routine DissolveSpawnedAmmoBox();
    static void DisableAmmoBoxPhysics(eng::GameObject& target);

    const AmmoSupplySettings& settings;
    FlowStage& stage;
    FlowNotifications& notifications;
    EnemyIntentPlanner& intents;
    eng::Ref<eng::GameObject> spawnedAmmoBox;
    eng::Ref<AmmoBoxAnimator> spawnedAmmoBoxAnimator;
};
