/*
 * Spawns a row of shell objects for a level and records the kind of each. The shorter
 * SpawnLevelBullets overloads fill in the config and level and end in the last one, which clears,
 * draws a combination from the config, places the shells under a shared root and counts them.
 * Objects and records have separate lifetimes: the objects can be destroyed while kinds and counts
 * stay readable until ClearSpawnedBullets.
 */
#include "shotgun/BulletSpawner.h"

#include <algorithm>

#include "run/GameGlobalManager.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Text.h"

void BulletSpawner::SpawnLevelBullets() { SpawnLevelBullets(levelConfig.Get()); }

void BulletSpawner::SpawnLevelBullets(LevelBulletSpawnConfig* config) {
    const GameGlobalManager* runState = eng::FindFirst<GameGlobalManager>();
    SpawnLevelBullets(config, runState ? runState->CurrentLevel() : 1);
}

void BulletSpawner::SpawnLevelBullets(LevelBulletSpawnConfig* config, int level) {
    // Runs before the config check, so a missing config still leaves no old shells behind.
    if (clearExistingBeforeSpawn) ClearSpawnedBullets();
    if (!config) {
        eng::Log::Warning("Bullet spawner has no level config assigned.", this);
        return;
    }
    const eng::Quat shellRotation = eng::Euler(spawnRotation);
    // The root has to be in place before the loop, because shell positions are converted into its
    // space.
    eng::Transform& root = GetOrCreateSpawnedBulletsRoot();
    spawnedLevel = std::max(1, level);
    const BulletSpawnCombination* combination = nullptr;
    const std::vector<BulletSpawnEntry>* entries = config->ResolveRandomBulletEntries(spawnedLevel, combination);
    spawnedCombinationName = combination ? combination->name : std::string();
    // Null means that the level has no set or nothing spawnable in it; the level stays recorded
    // with an empty combination name.
    if (!entries) return;

    // Counts across entries, so entries of 2 and 3 shells fill places 0 to 4 in one row. Entries
    // without a template take no place.
    int spawnIndex = 0;
    for (const BulletSpawnEntry& entry : *entries) {
        const eng::GameObject* shellTemplate = entry.bulletTemplate.Get();
        if (!shellTemplate) continue;
        for (int i = 0; i < entry.count; ++i) {
            const ShotGunShellKind kind = entry.ResolveShellKind();
            eng::GameObject* shell = eng::Instantiate(*shellTemplate, &root);
            shell->GetTransform().SetLocalPosition(GetSpawnLocalPosition(spawnIndex));
            shell->GetTransform().SetLocalRotation(shellRotation);
            spawnedBullets.emplace_back(shell);
            spawnedShellKinds.push_back(kind);
            // Kinds that are neither live nor blank are still listed, but raise neither count.
            if (ShotGunShellRules::IsLive(kind)) {
                ++spawnedLiveShellCount;
            } else if (kind == ShotGunShellKind::Blank) {
                ++spawnedBlankShellCount;
            }
            ++spawnIndex;
        }
    }
}

void BulletSpawner::ClearSpawnedBullets() {
    DestroySpawnedBulletEntities();
    spawnedShellKinds.clear();
    spawnedLiveShellCount = 0;
    spawnedBlankShellCount = 0;
    spawnedLevel = 0;
    spawnedCombinationName.clear();
}

void BulletSpawner::DestroySpawnedBulletEntities() {
    // Shells that are already gone read as null and are skipped.
    for (auto it = spawnedBullets.rbegin(); it != spawnedBullets.rend(); ++it)
        if (eng::GameObject* shell = it->Get()) eng::Destroy(shell);
    spawnedBullets.clear();
    if (eng::Transform* root = spawnedBulletsRoot.Get()) eng::Destroy(&root->GetGameObject());
    // Lets the next spawn build a fresh root.
    spawnedBulletsRoot = nullptr;
}

eng::Transform& BulletSpawner::GetOrCreateSpawnedBulletsRoot() {
    if (!spawnedBulletsRoot) {
        const std::string name = eng::IsNullOrWhiteSpace(spawnedBulletsRootName) ? "SpawnedBulletsRoot" : spawnedBulletsRootName;
        spawnedBulletsRoot = &eng::CreateGameObject(name)->GetTransform();
    }
    eng::Transform& root = *spawnedBulletsRoot;
    // Parent and placement are set again on each call, so a parent assigned since the last spawn
    // takes effect.
    root.SetParent(spawnedBulletsParent.Get(), false);
    root.SetLocalPosition(eng::Vec3(0.0f));
    root.SetLocalScale(eng::Vec3(1.0f));
    const eng::Vec3 angles = root.EulerAngles();
    // Only the y angle is replaced; x and z keep what the parent gave them.
    root.SetEulerAngles({angles.x, spawnedBulletsRootWorldYRotation, angles.z});
    return root;
}

eng::Vec3 BulletSpawner::GetSpawnLocalPosition(int index) const {
    eng::Vec3 position = initialSpawnPosition;
    // Turns the authored world position into the root's space. The spacing is then added along the
    // root's own x axis, so the row follows its rotation: with 0.12, index 3 lies 0.36 from the
    // first.
    if (const eng::Transform* root = spawnedBulletsRoot.Get()) position = root->InverseTransformPoint(position);
    position.x += xSpacing * static_cast<float>(index);
    return position;
}
