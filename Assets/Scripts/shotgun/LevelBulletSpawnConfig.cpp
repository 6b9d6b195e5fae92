/*
 * Chooses which bullet entries a level spawns. The config looks up the set for the level, and the
 * set draws one combination among those that can spawn something. Results are pointers into the
 * config's own data, not copies, so they hold only while that data is unchanged; null means there
 * is nothing to spawn.
 */
#include "shotgun/LevelBulletSpawnConfig.h"

#include "core/Random.h"

ShotGunShellKind BulletSpawnEntry::ResolveShellKind() const {
    // The identity on the template wins over the kind in the entry, which is only the fallback.
    if (const eng::GameObject* shell = bulletTemplate.Get())
        if (const auto* identity = shell->GetComponent<ShotGunShellIdentity>()) return identity->shellKind;
    return shellKind;
}

bool BulletSpawnCombination::HasSpawnableEntries() const {
    for (const BulletSpawnEntry& entry : bulletEntries)
        if (entry.bulletTemplate && entry.count > 0) return true;
    return false;
}

const std::vector<BulletSpawnEntry>* LevelBulletSpawnCombinationSet::ResolveRandomBulletEntries(
    const BulletSpawnCombination*& selectedCombination) const {
    // Cleared first, so callers never read an old choice when null is returned.
    selectedCombination = nullptr;
    std::vector<const BulletSpawnCombination*> spawnable;
    // Filtering before the draw keeps an empty combination from being picked: with three, one of
    // them empty, the draw is between two.
    for (const BulletSpawnCombination& combination : bulletCombinations)
        if (combination.HasSpawnableEntries()) spawnable.push_back(&combination);
    if (spawnable.empty()) return nullptr;
    selectedCombination = spawnable[static_cast<std::size_t>(eng::GameRandom().Range(0, static_cast<int>(spawnable.size())))];
    return &selectedCombination->bulletEntries;
}

bool LevelBulletSpawnConfig::TryGetLevelBulletCombinationSet(int level, const LevelBulletSpawnCombinationSet*& set) const {
    for (const LevelBulletSpawnCombinationSet& candidate : levelBulletCombinations) {
        // If two sets carry the same level, the first one is used.
        if (candidate.level == level) {
            set = &candidate;
            return true;
        }
    }
    set = nullptr;
    return false;
}

const std::vector<BulletSpawnEntry>* LevelBulletSpawnConfig::ResolveRandomBulletEntries(
    int level, const BulletSpawnCombination*& selectedCombination) const {
    selectedCombination = nullptr;
    const LevelBulletSpawnCombinationSet* set = nullptr;
    // Levels start at 1; zero and below are refused without a lookup.
    if (level <= 0 || !TryGetLevelBulletCombinationSet(level, set)) return nullptr;
    return set->ResolveRandomBulletEntries(selectedCombination);
}

const std::vector<BulletSpawnEntry>* LevelBulletSpawnConfig::ResolveRandomBulletEntries(int level) const {
    // For callers that do not need to know which combination was drawn.
    const BulletSpawnCombination* selected = nullptr;
    return ResolveRandomBulletEntries(level, selected);
}
