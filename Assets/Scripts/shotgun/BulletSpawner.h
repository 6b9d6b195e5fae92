#pragma once
#include <string>
#include <vector>

#include "shotgun/LevelBulletSpawnConfig.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/GameObject.h"
#include "core/Math.h"

// Lays out the visible shells of a supply in a row inside the ammo box: draws one of the level's
// combinations and remembers the kinds it spawned, in data order, for the flow to load.
class BulletSpawner : public eng::ComponentBase<BulletSpawner> {
public:
    eng::Ref<LevelBulletSpawnConfig> levelConfig;
    bool clearExistingBeforeSpawn = true;
    eng::Vec3 initialSpawnPosition{0.0f};  // world space: the first shell of the row
    float xSpacing = 0.12f;
    eng::Vec3 spawnRotation{0.0f};  // Euler degrees, local to the row
    eng::Ref<eng::Transform> spawnedBulletsParent;
    std::string spawnedBulletsRootName = "SpawnedBulletsRoot";
    float spawnedBulletsRootWorldYRotation = 28.0f;

    const std::vector<eng::Ref<eng::GameObject>>& SpawnedBullets() const { return spawnedBullets; }
    int SpawnedBulletCount() const { return static_cast<int>(spawnedBullets.size()); }
    const std::vector<ShotGunShellKind>& SpawnedShellKinds() const { return spawnedShellKinds; }
    int SpawnedShellCount() const { return static_cast<int>(spawnedShellKinds.size()); }
    int SpawnedLiveShellCount() const { return spawnedLiveShellCount; }
    int SpawnedBlankShellCount() const { return spawnedBlankShellCount; }
    int SpawnedLevel() const { return spawnedLevel; }
    const std::string& SpawnedCombinationName() const { return spawnedCombinationName; }

    // For the run state's current level (1 without a run state).
    void SpawnLevelBullets();
    void SpawnLevelBullets(LevelBulletSpawnConfig* config);
    void SpawnLevelBullets(LevelBulletSpawnConfig* config, int level);
    void ClearSpawnedBullets();
    // Removes the shell objects and the row, keeping the kinds and counts for the reload.
    void DestroySpawnedBulletEntities();
    void SetSpawnedBulletsParent(eng::Transform* parent) { spawnedBulletsParent = parent; }

private:
    eng::Transform& GetOrCreateSpawnedBulletsRoot();
    eng::Vec3 GetSpawnLocalPosition(int index) const;

    std::vector<eng::Ref<eng::GameObject>> spawnedBullets;
    std::vector<ShotGunShellKind> spawnedShellKinds;
    eng::Ref<eng::Transform> spawnedBulletsRoot;
    int spawnedLiveShellCount = 0;
    int spawnedBlankShellCount = 0;
    int spawnedLevel = 0;
    std::string spawnedCombinationName;
};
