#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "shotgun/LevelBulletSpawnConfig.h"
#include "run/LevelRewardConfig.h"

// Reads the level data assets from JSON. Every problem (an unreadable file, malformed JSON, an
// unknown shell template, a field of the wrong type, a negative count, ...) is logged once as a
// warning naming the file, the entry and the problem; the entry is skipped and the valid rest is
// used. Shell templates are found by name among the engine's templates.
//
// LevelBulletSpawnConfig.json:
//   {"levelBulletCombinations": [{"level": 1, "bulletCombinations": [{"name": "Even", "bulletEntries": [
//       {"bulletTemplate": "LiveShell", "shellKind": "Live", "count": 2}, ...]}, ...]}, ...]}
// LevelRewardConfig.json:
//   {"levelRewards": [{"level": 1, "goldReward": 3}, ...]}
class LevelDataLoader {
public:
    LevelDataLoader() = delete;

    // `fileName` names the source in the warnings.
    static std::unique_ptr<LevelBulletSpawnConfig> ParseBulletSpawnConfig(std::string_view json, const std::string& fileName);
    static std::unique_ptr<LevelRewardConfig> ParseRewardConfig(std::string_view json, const std::string& fileName);

    // Read from the data directory and handed to the engine; an unreadable file gives an empty asset.
    static LevelBulletSpawnConfig* LoadBulletSpawnConfig(const std::string& fileName);
    static LevelRewardConfig* LoadRewardConfig(const std::string& fileName);
};
