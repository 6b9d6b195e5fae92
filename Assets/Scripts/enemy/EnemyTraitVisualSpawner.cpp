/*
 * Puts objects on the table for the traits of an enemy and keeps them in step with its set.
 * Spawning starts from Start, from an enemy-spawned event or from a direct call, and all of these
 * end in the SpawnVisuals overload that takes a transform. Each copy is tagged with its controller
 * and trait, which is how the trait-removed handler finds it again. traitController holds the
 * enemy being shown, and spawnedVisuals holds the copies that ClearVisuals destroys.
 */
#include "enemy/EnemyTraitVisualSpawner.h"

#include <algorithm>

#include "enemy/EnemyTraitVisualInstance.h"
#include "interaction/FocusableObject.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"

void EnemyTraitVisualSpawner::Awake() { ResolveLocalController(); }

// Trait removals are heard in either case. listenForEnemySpawned is read only here, so a change to
// it takes effect at the next enable.
void EnemyTraitVisualSpawner::OnEnable() {
    enemyTraitRemovedSubscription = GameEventBus::Subscribe(this, &EnemyTraitVisualSpawner::HandleEnemyTraitRemoved);
    if (listenForEnemySpawned)
        enemySpawnedSubscription = GameEventBus::Subscribe(this, &EnemyTraitVisualSpawner::HandleEnemySpawned);
}

void EnemyTraitVisualSpawner::Start() {
    if (spawnOnStart) SpawnVisuals();
}

void EnemyTraitVisualSpawner::OnDisable() {
    enemyTraitRemovedSubscription.Dispose();
    enemySpawnedSubscription.Dispose();
}

// Searches only while no controller is held, first upwards and then below, so the one set by
// HandleEnemySpawned stays in use.
EnemyTraitController* EnemyTraitVisualSpawner::ResolveLocalController() {
    if (!traitController) {
        const eng::GameObject& self = GetGameObject();
        EnemyTraitController* found = self.GetComponentInParent<EnemyTraitController>(true);
        traitController = found ? found : self.GetComponentInChildren<EnemyTraitController>(true);
    }
    return traitController.Get();
}

void EnemyTraitVisualSpawner::SpawnVisuals() { SpawnVisuals(ResolveLocalController()); }

void EnemyTraitVisualSpawner::SpawnVisuals(EnemyTraitController* controller) {
    SpawnVisuals(controller, controller ? &controller->GetTransform() : &GetTransform());
}

// Clearing comes before the checks, so with clearExistingBeforeSpawn a call without a controller
// still removes the previous enemy's visuals.
void EnemyTraitVisualSpawner::SpawnVisuals(EnemyTraitController* controller, eng::Transform* enemyTransform) {
    if (clearExistingBeforeSpawn) ClearVisuals();
    // Without entries the controller is never asked to draw its traits.
    if (!controller || traitVisuals.empty()) return;
    controller->EnsureTraitsGenerated();

    // Counts spawned visuals, not traits, so a trait without an entry or template leaves no gap.
    // With Thief, Greedy and Demon active and no entry for Greedy, Demon takes spawn point 1. A
    // trait with two entries uses two points.
    std::size_t index = 0;
    // This walks the controller's own list, so nothing that wakes up during a spawn may change the
    // traits.
    for (EnemyTrait trait : controller->ActiveTraits()) {
        for (const TraitVisualEntry& entry : traitVisuals) {
            if (entry.trait != trait) continue;
            if (!entry.visualTemplate) {
                eng::Log::Warning(eng::Format("EnemyTraitVisualSpawner on '{0}': the visual entry for trait {1} has no "
                                              "template; that entry shows nothing.",
                                              GetGameObject().GetName(), ToString(trait)),
                                  this);
                continue;
            }
            SpawnVisual(entry, index++, controller, enemyTransform);
        }
    }
}

void EnemyTraitVisualSpawner::SpawnVisual(const TraitVisualEntry& entry, std::size_t index,
                                          EnemyTraitController* controller, eng::Transform* enemyTransform) {
    // An index past the list and an unset spawn point both give null, which leads to the fallback
    // further down.
    eng::Transform* pose = index < spawnPoints.size() ? spawnPoints[index].Get() : nullptr;
    const bool enemyFallback = useEnemyTransformWhenSpawnPointMissing && enemyTransform;
    // The parent is chosen apart from the pose: a visual can stand at a spawn point and still
    // belong to the enemy.
    eng::Transform* parent = defaultSpawnParent ? defaultSpawnParent.Get() : enemyFallback ? enemyTransform : &GetTransform();

    eng::GameObject* visual = eng::Instantiate(*entry.visualTemplate, parent);
    // A template may already carry the tag; it is reused, and Initialize overwrites whatever it
    // was authored with.
    auto* instance = visual->GetComponent<EnemyTraitVisualInstance>();
    if (!instance) instance = visual->AddComponent<EnemyTraitVisualInstance>();
    instance->Initialize(controller, entry.trait);

    if (!pose && enemyFallback) pose = enemyTransform;
    eng::Transform& placed = visual->GetTransform();
    // With a pose, the offsets are taken in the frame of the spawn point or enemy and the result
    // is set in world space. Without one, the same offsets apply relative to the parent.
    if (pose) {
        placed.SetPositionAndRotation(pose->TransformPoint(entry.localPositionOffset),
                                      pose->Rotation() * eng::Euler(entry.localEulerOffset));
        placed.SetLocalScale(pose->LossyScale() * entry.localScale);
    } else {
        placed.SetLocalPosition(entry.localPositionOffset);
        placed.SetLocalRotation(eng::Euler(entry.localEulerOffset));
        placed.SetLocalScale(entry.localScale);
    }
    // The copy woke up at the template's pose; where it now sits is where it rests.
    for (FocusableObject* focusable : visual->GetComponentsInChildren<FocusableObject>(true))
        focusable->CaptureOriginalTransform();
    spawnedVisuals.emplace_back(visual);
}

// Goes from newest to oldest and skips references whose object is already gone.
void EnemyTraitVisualSpawner::ClearVisuals() {
    for (auto it = spawnedVisuals.rbegin(); it != spawnedVisuals.rend(); ++it)
        if (*it) eng::Destroy(it->Get());
    spawnedVisuals.clear();
}

// The enemy's root transform is passed on, since its controller may sit on a child. An enemy
// without a controller shows no visuals.
void EnemyTraitVisualSpawner::HandleEnemySpawned(const EnemySpawnedEvent& e) {
    eng::GameObject* enemy = e.Enemy.Get();
    if (!enemy) return;
    EnemyTraitController* controller = enemy->GetComponentInChildren<EnemyTraitController>(true);
    traitController = controller;
    SpawnVisuals(controller, &enemy->GetTransform());
}

// Searches all tagged objects, so a visual this spawner did not create is removed too. Both
// controller and trait must match, which spares the same trait on another enemy. The rebuild at
// the end relies on the trait having left the controller's set before the event.
void EnemyTraitVisualSpawner::HandleEnemyTraitRemoved(const EnemyTraitRemovedEvent& e) {
    EnemyTraitController* removedFrom = e.TraitController.Get();
    if (!removedFrom) return;
    for (EnemyTraitVisualInstance* visual : eng::FindAll<EnemyTraitVisualInstance>(true)) {  // hidden ones too
        if (visual->TraitController() != removedFrom || visual->Trait() != e.Trait) continue;
        eng::GameObject* object = &visual->GetGameObject();
        // Forgotten before it is destroyed, so that ClearVisuals in the rebuild does not meet it
        // again.
        spawnedVisuals.erase(std::remove_if(spawnedVisuals.begin(), spawnedVisuals.end(),
                                            [object](const eng::Ref<eng::GameObject>& v) { return v.Get() == object; }),
                             spawnedVisuals.end());
        eng::Destroy(object);
    }
    // The remaining traits close up from the first spawn point.
    if (ResolveLocalController() == removedFrom) SpawnVisuals();
}
