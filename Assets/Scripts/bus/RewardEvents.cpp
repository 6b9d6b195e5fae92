/*
 * Supplies the trace names and display texts of the roguelike rewards, and builds the reward
 * records from them. Both constructors draw on the catalogue, the second only when the given text
 * is blank, so a record made from a known id has a description to show.
 */
#include "bus/RewardEvents.h"

#include "core/Text.h"

const char* ToString(RoguelikeRewardId value) {
    switch (value) {
        case RoguelikeRewardId::AddGold4: return "AddGold4";
        case RoguelikeRewardId::HealPlayer2: return "HealPlayer2";
        case RoguelikeRewardId::FreeShopRefreshThisLevel: return "FreeShopRefreshThisLevel";
        case RoguelikeRewardId::NextDamagingShellInstantKill: return "NextDamagingShellInstantKill";
        case RoguelikeRewardId::RemoveRandomEnemyTrait: return "RemoveRandomEnemyTrait";
        case RoguelikeRewardId::IncreasePlayerMaxHealth1: return "IncreasePlayerMaxHealth1";
    }
    // The cast is needed because 0 is no enumerator: a record without a reward traces as "None",
    // distinct from a stray value such as 9.
    return static_cast<int>(value) == 0 ? "None" : "Unknown";
}

std::string RoguelikeRewardCatalog::GetDescription(RoguelikeRewardId id) {
    switch (id) {
        case RoguelikeRewardId::AddGold4: return "金币数+4";
        case RoguelikeRewardId::HealPlayer2: return "恢复2点生命值";
        case RoguelikeRewardId::FreeShopRefreshThisLevel: return "本次关卡商店免费刷新";
        case RoguelikeRewardId::NextDamagingShellInstantKill: return "下一发造成伤害的子弹一击必杀";
        case RoguelikeRewardId::RemoveRandomEnemyTrait: return "随机清除敌人的一个特性";
        case RoguelikeRewardId::IncreasePlayerMaxHealth1: return "生命值上限+1";
    }
    // Empty text marks an id outside 1 to 6.
    return std::string();
}

RoguelikeRewardInfo::RoguelikeRewardInfo(RoguelikeRewardId id)
    : RewardId(id), Description(RoguelikeRewardCatalog::GetDescription(id)) {}

RoguelikeRewardInfo::RoguelikeRewardInfo(RoguelikeRewardId id, const std::string& description) : RewardId(id) {
    Description = eng::IsNullOrWhiteSpace(description) ? RoguelikeRewardCatalog::GetDescription(id) : description;
}
