#pragma once
#include <string>
#include <vector>

#include "core/Object.h"

// The gold paid for winning one level.
class LevelRewardEntry {
public:
    // The level data keeps the gold of one level within this.
    static constexpr int MaxGoldReward = 999;

    int level = 1;
    int goldReward = 3;

    int Level() const { return level; }
    int GoldReward() const { return goldReward; }
};

// The victory gold per level (a data asset, read from LevelRewardConfig.json).
class LevelRewardConfig : public eng::Object {
public:
    explicit LevelRewardConfig(std::string name = "LevelRewardConfig") : name_(std::move(name)) {}
    const std::string& GetName() const override { return name_; }

    std::vector<LevelRewardEntry> levelRewards;

    const std::vector<LevelRewardEntry>& LevelRewards() const { return levelRewards; }
    // The first entry of the level counts; 0 without one.
    int GetGoldReward(int level) const;

private:
    std::string name_;
};
