#pragma once
// Records of the victory reward and the roguelike rewards, with the data records they carry.
#include <cstdint>
#include <string>
#include <vector>

#include "bus/GameRecord.h"
#include "core/Object.h"

// There is no 0: it stands for no reward.
enum class RoguelikeRewardId : std::int32_t {
    AddGold4 = 1,
    HealPlayer2 = 2,
    FreeShopRefreshThisLevel = 3,
    NextDamagingShellInstantKill = 4,
    RemoveRandomEnemyTrait = 5,
    IncreasePlayerMaxHealth1 = 6,
};

const char* ToString(RoguelikeRewardId value);

struct VictoryRewardInfo {
    GAME_RECORD_FIELDS(VictoryRewardInfo,
                       (int, CompletedLevel),  // the level just won
                       (int, Gold))            // gold granted for it, never negative
    VictoryRewardInfo() = default;
};

struct RoguelikeRewardCatalog {
    // The fixed text for ids 1 to 6; the empty text for any other value.
    static std::string GetDescription(RoguelikeRewardId id);
};

struct RoguelikeRewardInfo {
    GAME_RECORD_FIELD_LIST((RoguelikeRewardId, RewardId),
                           (std::string, Description))  // shown on the reward button

    RoguelikeRewardInfo() = default;
    explicit RoguelikeRewardInfo(RoguelikeRewardId id);
    // A blank description falls back to the catalogue text.
    RoguelikeRewardInfo(RoguelikeRewardId id, const std::string& description);
};

GAME_REQUEST(RoguelikeRewardChoiceCountModifier, (int, ChoiceCount));  // mutable: the offer size

GAME_REQUEST(RoguelikeRewardSelectionCountModifier, (int, SelectionCount));  // mutable: how many rewards the player may take

GAME_EVENT(RoguelikeRewardsOfferedEvent, (std::vector<RoguelikeRewardInfo>, Rewards));

GAME_EVENT(RoguelikeRewardSelectedEvent,
           (RoguelikeRewardInfo, Reward),
           (int, RewardIndex));  // position in the panel

GAME_SIGNAL_EVENT(RoguelikeRewardChoiceCancelledEvent);

GAME_EVENT(RoguelikeRewardChoicePanelVisibilityChangedEvent, (bool, Visible));

GAME_EVENT(VictoryRewardGrantedEvent, (VictoryRewardInfo, Reward));
