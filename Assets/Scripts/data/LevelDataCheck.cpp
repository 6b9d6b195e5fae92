/*
 * Walks the levels of a run from 1 upwards and returns the first whose shell sets could not carry
 * it, after first reporting data that is missing as a whole, with an English text for the log and
 * a Chinese one for the player.
 */
#include "data/LevelDataCheck.h"

#include "core/Format.h"
#include "shotgun/LevelBulletSpawnConfig.h"

namespace {

bool HasLiveShell(const BulletSpawnCombination& combination) {
    for (const BulletSpawnEntry& entry : combination.bulletEntries)
        if (entry.bulletTemplate && entry.count > 0 && ShotGunShellRules::IsLive(entry.ResolveShellKind())) return true;
    return false;
}

// Level 0 marks a problem that belongs to no single level; the player text leaves out the detail
// in `why`.
LevelDataCheck::Problem WholeData(const std::string& why) {
    return {0, "The level shell data " + why + "; no run can be played, so the game does not start.",
            "关卡数据没有载入，游戏无法开始。"};
}

LevelDataCheck::Problem AtLevel(const LevelBulletSpawnConfig& config, int level, const char* why, const char* playerWhy) {
    return {level,
            eng::Format("Level data file '{0}': level {1} {2}; the run cannot be played, so the game does not start.",
                        config.GetName(), level, why),
            eng::Format("关卡数据有误：第{0}关{1}，游戏无法开始。", level, playerWhy)};
}

}  // namespace

std::optional<LevelDataCheck::Problem> LevelDataCheck::FindUnplayableLevel(const LevelBulletSpawnConfig* config, int levelCount) {
    if (!config) return WholeData("is missing");
    if (config->LevelBulletCombinations().empty())
        return WholeData("in '" + config->GetName() + "' holds no shell sets");
    for (int level = 1; level <= levelCount; ++level) {
        const LevelBulletSpawnCombinationSet* set = nullptr;
        if (!config->TryGetLevelBulletCombinationSet(level, set))
            return AtLevel(*config, level, "has no shell set", "没有子弹配置");
        bool spawnable = false, live = false;
        // One live shell in one combination is enough: a level with the loads {2 Blank} and {1
        // Live, 1 Blank} passes, while {2 Blank} alone ends in the no-live-shell problem.
        for (const BulletSpawnCombination& combination : set->BulletCombinations()) {
            if (!combination.HasSpawnableEntries()) continue;
            spawnable = true;
            live = live || HasLiveShell(combination);
        }
        if (!spawnable) return AtLevel(*config, level, "has no combination with shells to spawn", "没有可以装填的子弹");
        if (!live) return AtLevel(*config, level, "has no combination with a live shell", "的子弹里没有实弹");
    }
    return std::nullopt;
}
