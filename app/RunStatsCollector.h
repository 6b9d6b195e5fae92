#pragma once
// Listens to one headless run on the bus and writes down what a balance table needs.
#include <map>
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"

// The numbers of one run, as the bus told them.
struct RunRecord {
    bool won = false;
    int levelReached = 1;                 // the level being played when the run ended (the last one when won)
    std::vector<double> levelSeconds;     // game time spent on each completed level, in order
    int goldEarned = 0;
    int goldSpent = 0;                    // on items and refreshes
    int goldStolen = 0;                   // taken during the enemy's turn
    int decisions = 0;                    // buttons the player pressed
    std::map<std::string, int> itemsBought;  // by item name
    std::map<std::string, int> itemsUsed;
    std::map<std::string, int> rewardsTaken;  // by reward id
    std::string deathCause;               // empty unless the player died: "<fire context>/<shell kind>"
};

class RunStatsCollector {
public:
    RunStatsCollector();

    // Closes the record at the end of the run; call once, after the last frame.
    RunRecord Finish(bool won);

private:
    void HandleLevelProgressChanged(const LevelProgressChangedEvent& event);
    void HandlePlayerGoldChanged(const PlayerGoldChangedEvent& event);
    void HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& event);
    void HandleUsableItemUsed(const UsableItemUsedEvent& event);
    void HandleShotGunFired(const ShotGunFiredEvent& event);
    void HandleCharacterDied(const CharacterDiedEvent& event);
    void CountDecision() { ++record.decisions; }

    RunRecord record;
    int currentLevel = 1;
    double levelStartTime = 0.0;
    bool enemyActing = false;
    std::string lastHitOnPlayer;

    EventSubscription levelProgressChangedSubscription;
    EventSubscription playerGoldChangedSubscription;
    EventSubscription enemyTurnIntentSequenceExecutionChangedSubscription;
    EventSubscription focusedTargetRemovedSubscription;
    EventSubscription usableItemUsedSubscription;
    EventSubscription roguelikeRewardSelectedSubscription;
    EventSubscription shotGunFiredSubscription;
    EventSubscription characterDiedSubscription;
    EventSubscription reloadButtonClickedSubscription;
    EventSubscription shootPlayerButtonClickedSubscription;
    EventSubscription shootEnemyButtonClickedSubscription;
    EventSubscription purchaseFocusedItemButtonClickedSubscription;
    EventSubscription useFocusedItemButtonClickedSubscription;
    EventSubscription shopRefreshRequestedSubscription;
    EventSubscription roguelikeRewardsOfferedSubscription;
    EventSubscription roguelikeRewardChoiceCancelledSubscription;
};

// The name a table shows for an item: its object name without the "Item_" prefix.
std::string ItemKindName(const std::string& objectName);
