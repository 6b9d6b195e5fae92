#pragma once
#include <string>
#include <vector>

#include "shotgun/ShotGunShellKind.h"
#include "core/GameObject.h"

// One line of a shell combination: `count` shells made from `bulletTemplate`.
class BulletSpawnEntry {
public:
    eng::Ref<eng::GameObject> bulletTemplate;
    ShotGunShellKind shellKind = ShotGunShellKind::Live;
    int count = 1;

    // The template's shell identity wins over the kind written here.
    ShotGunShellKind ResolveShellKind() const;
};

// One possible set of shells for a supply; `name` only appears in the log.
class BulletSpawnCombination {
public:
    // What one ammo box shows in its row and the gun then holds; the level data is kept within it.
    static constexpr int MaxShellCount = 16;

    std::string name;
    std::vector<BulletSpawnEntry> bulletEntries;

    bool HasSpawnableEntries() const;
};

// The alternative combinations of one level; one is drawn for each supply.
class LevelBulletSpawnCombinationSet {
public:
    int level = 1;
    std::vector<BulletSpawnCombination> bulletCombinations;

    int Level() const { return level; }
    const std::vector<BulletSpawnCombination>& BulletCombinations() const { return bulletCombinations; }
    // The entries of a combination drawn uniformly among the spawnable ones (the list itself), or
    // null when none is spawnable.
    const std::vector<BulletSpawnEntry>* ResolveRandomBulletEntries(const BulletSpawnCombination*& selectedCombination) const;
};

// The level shell sets of the game (a data asset, read from LevelBulletSpawnConfig.json).
class LevelBulletSpawnConfig : public eng::Object {
public:
    explicit LevelBulletSpawnConfig(std::string name = "LevelBulletSpawnConfig") : name_(std::move(name)) {}
    const std::string& GetName() const override { return name_; }

    std::vector<LevelBulletSpawnCombinationSet> levelBulletCombinations;

    const std::vector<LevelBulletSpawnCombinationSet>& LevelBulletCombinations() const { return levelBulletCombinations; }
    // Only the first set of a level counts.
    bool TryGetLevelBulletCombinationSet(int level, const LevelBulletSpawnCombinationSet*& set) const;
    const std::vector<BulletSpawnEntry>* ResolveRandomBulletEntries(int level, const BulletSpawnCombination*& selectedCombination) const;
    const std::vector<BulletSpawnEntry>* ResolveRandomBulletEntries(int level) const;

private:
    std::string name_;
};
