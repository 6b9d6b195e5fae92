#pragma once
#include <vector>

#include "enemy/EnemyTraitController.h"
#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Math.h"

// Shows each trait of the current enemy as an object on the table: one copy of the trait's
// template per trait, laid out on a row of spawn points. A removed trait takes its object with it
// and the rest close up from the first point; the flow clears them all between levels.
class EnemyTraitVisualSpawner : public eng::ComponentBase<EnemyTraitVisualSpawner> {
public:
    // Which template shows which trait, and where it sits relative to its pose.
    class TraitVisualEntry {
    public:
        EnemyTrait trait = EnemyTrait::Regeneration;
        eng::Ref<eng::GameObject> visualTemplate;
        eng::Vec3 localPositionOffset{0.0f};  // a point in the pose's space
        eng::Vec3 localEulerOffset{0.0f};     // degrees, after the pose's rotation
        eng::Vec3 localScale{1.0f};           // times the pose's world scale

        EnemyTrait Trait() const { return trait; }
        eng::GameObject* Template() const { return visualTemplate.Get(); }
        eng::Vec3 LocalPositionOffset() const { return localPositionOffset; }
        eng::Vec3 LocalEulerOffset() const { return localEulerOffset; }
        eng::Vec3 LocalScale() const { return localScale; }
    };

    // Authored settings.
    eng::Ref<EnemyTraitController> traitController;  // empty: found on this object, its parents or its children
    eng::Ref<eng::Transform> defaultSpawnParent;
    std::vector<eng::Ref<eng::Transform>> spawnPoints;  // the pose of the first, second, ... object
    std::vector<TraitVisualEntry> traitVisuals;
    bool spawnOnStart = true;
    bool listenForEnemySpawned = false;
    bool clearExistingBeforeSpawn = true;
    bool useEnemyTransformWhenSpawnPointMissing = true;

    const std::vector<eng::Ref<eng::GameObject>>& SpawnedVisuals() const { return spawnedVisuals; }

    // For the local controller, posed from its transform (this one's without a controller).
    void SpawnVisuals();
    void SpawnVisuals(EnemyTraitController* controller);
    void SpawnVisuals(EnemyTraitController* controller, eng::Transform* enemyTransform);
    // Destroys every object spawned so far, last first.
    void ClearVisuals();

    void HandleEnemySpawned(const EnemySpawnedEvent& e);
    void HandleEnemyTraitRemoved(const EnemyTraitRemovedEvent& e);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    EnemyTraitController* ResolveLocalController();
    void SpawnVisual(const TraitVisualEntry& entry, std::size_t index, EnemyTraitController* controller,
                     eng::Transform* enemyTransform);

    std::vector<eng::Ref<eng::GameObject>> spawnedVisuals;
    EventSubscription enemySpawnedSubscription;
    EventSubscription enemyTraitRemovedSubscription;
};
