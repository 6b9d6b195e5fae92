/*
 * Finds the victory gold by scanning the level entries in order.
 */
#include "run/LevelRewardConfig.h"

int LevelRewardConfig::GetGoldReward(int level) const {
    if (level <= 0) return 0;
    for (const LevelRewardEntry& entry : levelRewards)
        if (entry.level == level) return entry.goldReward;
    return 0;
}
