#pragma once
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "run/IItemRunState.h"
#include "run/ITraitRunState.h"
#include "run/LevelRewardConfig.h"
#include "items/Talisman.h"
#include "items/UsableItem.h"
#include "core/GameObject.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

// The enemy of one level (authored).
class LevelEnemyTemplateEntry {
public:
    int level = 1;
    eng::Ref<eng::GameObject> enemyTemplate;
    std::string enemyName = "Enemy";
    int maxHealth = 3;

    int Level() const { return level; }
    eng::GameObject* EnemyTemplate() const { return enemyTemplate.Get(); }
    const std::string& EnemyName() const { return enemyName; }
    int MaxHealth() const { return maxHealth; }
};

// A place on the table where one item stands (authored anchor; the item is run-time).
class ItemSlot {
public:
    eng::Ref<eng::Transform> itemAnchor;

    eng::Transform* ItemAnchor() const { return itemAnchor.Get(); }
    UsableItem* CurrentItem() const { return currentItem.Get(); }
    void SetCurrentItem(UsableItem* item) { currentItem = item; }

private:
    eng::Ref<UsableItem> currentItem;
};

// A place in the shop.
class ShopItemSlot : public ItemSlot {};

// A place in the player's inventory. A slot without an anchor is never free.
class PlayerItemSlot : public ItemSlot {
public:
    bool IsFree() const { return ItemAnchor() && !CurrentItem(); }
};

// Owns every number of the run: both characters' health and the death record, the player's gold,
// the level and its enemy, the bonuses waiting for the next shot, the enemy's announced turn plan
// the rewards, the shop and the inventory. Every change goes through the operations below and is
// published on the bus.
class GameGlobalManager : public eng::ComponentBase<GameGlobalManager>, public IItemRunState, public ITraitRunState {
public:
    static constexpr const char* AutoCreatedObjectName = "GameGlobalManager";
    static constexpr int MaxEnemyTurnIntentCount = 3;
    static constexpr int DefaultShopSlotCount = 3;
    static constexpr int DefaultInventorySlotCount = 5;
    // Gold stops here instead of wrapping around, however much a run collects.
    static constexpr int MaxPlayerGold = 999'999'999;

    // Authored settings.
    int playerMaxHealth = 3;
    int enemyMaxHealth = 3;  // replaced by the level's entry
    int currentLevel = 1;
    int completedLevelCount = 0;
    eng::Ref<eng::GameObject> defaultEnemyTemplate;
    std::string defaultEnemyName = "Enemy";
    std::vector<LevelEnemyTemplateEntry> levelEnemyTemplates;
    int initialPlayerGold = 3;
    std::vector<eng::Ref<Talisman>> levelTalismans;  // index i: the talisman of level i + 1
    int maxEnemyTurnIntentCount = 3;
    eng::Ref<LevelRewardConfig> levelRewardConfig;
    std::vector<ShopItemSlot> shopSlots;  // DefaultShopSlotCount when empty
    std::vector<eng::Ref<UsableItem>> shopItemTemplates;
    std::vector<PlayerItemSlot> playerItemSlots;  // DefaultInventorySlotCount when empty
    float purchasedItemMoveDuration = 0.45f;      // at least 0
    eng::EaseCurve purchasedItemMoveCurve;        // an empty curve moves linearly

    // After the first scene load: a scene without a run state gets one.
    static void EnsureExists();

    int PlayerCurrentHealth() const { return playerCurrentHealth; }
    int PlayerMaxHealth() const { return playerMaxHealth; }
    int EnemyCurrentHealth() const { return enemyCurrentHealth; }
    int EnemyMaxHealth() const { return enemyMaxHealth; }
    int CurrentLevel() const { return currentLevel; }
    int CompletedLevelCount() const { return completedLevelCount; }
    int PlayerGold() const { return playerGold; }
    const VictoryRewardInfo& LastVictoryReward() const { return lastVictoryReward; }
    int PendingNextShotDamageBonus() const { return pendingNextShotDamageBonus; }
    int PendingPlayerShotDamageBonus() const { return pendingPlayerShotDamageBonus; }
    int PendingPlayerNextShotBurstCount() const { return pendingPlayerNextShotBurstCount; }
    bool SkipNextEnemyTurnAfterPlayerShootsEnemyPending() const { return skipNextEnemyTurnAfterPlayerShootsEnemy; }
    bool HasFreeShopRefreshForCurrentLevel() const { return freeShopRefreshLevel == currentLevel; }
    // The live plan, not a copy.
    const std::vector<EnemyTurnIntent>& EnemyTurnIntents() const { return enemyTurnIntents; }
    int NextEnemyTurnIntentIndex() const { return nextEnemyTurnIntentIndex; }
    Talisman* CurrentLevelTalisman() const { return GetTalismanForLevel(currentLevel); }

    void PublishInitialState();

    // Health. Characters other than Player and Enemy have 0 of 0 and never change.
    int GetCurrentHealth(GameCharacter character) const;
    int GetMaxHealth(GameCharacter character) const;
    // The one place where health changes: clamps, lets a talisman revive, publishes, records deaths.
    void SetCharacterHealth(GameCharacter character, int health);
    void DamageCharacter(GameCharacter character, int damage) override;
    // Through the talismans' healing modifiers.
    void HealCharacter(GameCharacter character, int amount) override;
    void RestoreCharacterHealth(GameCharacter character);
    void RestoreAllHealth();
    void IncreasePlayerMaxHealth(int amount);
    void PublishCharacterHealthChanged(GameCharacter character, int delta);
    std::string GetCharacterDisplayName(GameCharacter character) const;

    // Which character died first since the record was cleared.
    bool TryMarkFirstDeadCharacter(GameCharacter character);
    void ClearFirstDeadCharacter();
    void ResetDeathResolution() { ClearFirstDeadCharacter(); }

    void AddPlayerGold(int amount);
    void SetPlayerGold(int gold);
    bool TrySpendPlayerGold(int amount) override;

    void SetCurrentLevel(int level);
    void PublishLevelProgressChanged();
    Talisman* GetTalismanForLevel(int level) const;
    // Shows the current level's talisman and unlocks those of levels already won and left behind.
    void ApplyLevelTalismanStates();

    const LevelEnemyTemplateEntry* GetEnemyConfigForLevel(int level) const;
    eng::GameObject* GetEnemyTemplateForLevel(int level) const;
    std::string GetEnemyDisplayName(const LevelEnemyTemplateEntry* entry) const;
    void ApplyCurrentLevelEnemyConfig(bool publishHealthChanged);
    // Publishes EnemySpawnedEvent also when no template is configured (with no enemy).
    eng::GameObject* SpawnEnemyForLevel(int level, eng::Transform* parent);

    static bool IsPlayerShot(ShotGunFireEffectContext context) { return ::IsPlayerShot(context); }
    void AddPlayerNextShotDamageBonus(int bonus) override;
    void AddNextShotDamageBonus(int bonus) override;
    // Bursts do not add up: the larger one waits.
    void AddPlayerNextShotBurst(int shotCount) override;
    // The shells the player's next shot fires (at least 1); the pending burst is spent.
    int ConsumePlayerNextShotBurstCount();
    void EnableNextDamagingShellInstantKill() { pendingNextDamagingShellInstantKill = true; }
    void SkipNextEnemyTurnAfterPlayerShootsEnemy() override { skipNextEnemyTurnAfterPlayerShootsEnemy = true; }
    bool ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy();

    // The enemy's plan for its next turn: zero to two shots at itself, then one at the player.
    void PrepareEnemyTurnIntentSequence(float shootPlayerChance);
    bool TryPeekNextEnemyTurnIntent(EnemyTurnIntent& intent) const;
    void ConsumeNextEnemyTurnIntent();
    void ClearEnemyTurnIntentSequence();
    void PublishEnemyTurnIntentSequenceChanged();

    // Shop and inventory.
    void EnsureSlotContainers();
    // Fills the empty shop slots with distinct templates in random order.
    void SpawnShopItems();
    void ClearShopItems();
    void RefreshShopItems();
    bool CanRefreshShopItems() const { return !shopSlots.empty() && !shopItemTemplates.empty(); }
    bool TryRefreshShopItemsForGold(int goldCost);
    // Refreshes are free for the rest of the level on which a free refresh was granted.
    int GetEffectiveShopRefreshGoldCost(int baseGoldCost) const;
    void EnableFreeShopRefreshForCurrentLevel();
    void PublishShopRefreshPriceChanged(int baseGoldCost);
    void HandleShopRefreshRequested(const ShopRefreshRequestedEvent& event);
    bool CanPurchaseUsableItem(const UsableItem* item) const;
    bool TryFindFreePlayerItemSlot(PlayerItemSlot*& slot);
    bool HasFreePlayerItemSlot() const;
    // Checks the item, then a free slot, then the gold; moves the bought item into the slot.
    bool TryPurchaseUsableItem(UsableItem* item) override;
    void ReleasePlayerItemSlot(const UsableItem* item) override;
    int ActivePurchasedItemMoveCount() const;

    VictoryRewardInfo CreateVictoryReward(int completedLevel) const;
    // Pays the victory gold and moves the run on to the next level.
    void CompleteCurrentLevel();
    void ApplyRoguelikeReward(RoguelikeRewardId rewardId);
    void RemoveRandomEnemyTrait();

    void HandleShotGunHitResolved(const ShotGunHitResolvedEvent& event);
    void HandleCharacterDied(const CharacterDiedEvent& event);
    void HandleEnemySpawnRequested(const EnemySpawnRequestedEvent& event);
    void HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    static bool TryApplyTalismanRevival(GameCharacter character, int& health);
    static int ApplyTalismanHealingModifiers(GameCharacter character, int amount);
    void StoreHealth(GameCharacter character, int health);
    void MovePurchasedItemToSlot(UsableItem* item, eng::Transform* anchor);
    void ForgetEndedPurchaseMoves();

    int playerCurrentHealth = 0;
    int enemyCurrentHealth = 0;
    std::string enemyDisplayName = "Enemy";
    int playerGold = 0;
    bool hasFirstDeadCharacter = false;
    GameCharacter firstDeadCharacter = GameCharacter::Player;
    int pendingNextShotDamageBonus = 0;
    int pendingPlayerShotDamageBonus = 0;
    int pendingPlayerNextShotBurstCount = 0;
    bool pendingNextDamagingShellInstantKill = false;
    bool skipNextEnemyTurnAfterPlayerShootsEnemy = false;
    VictoryRewardInfo lastVictoryReward;
    int freeShopRefreshLevel = 0;
    std::vector<EnemyTurnIntent> enemyTurnIntents;
    int nextEnemyTurnIntentIndex = 0;
    std::vector<eng::Sequence> activePurchasedItemMoveSequences;

    EventSubscription shotGunHitResolvedSubscription;
    EventSubscription characterDiedSubscription;
    EventSubscription enemySpawnRequestedSubscription;
    EventSubscription roguelikeRewardSelectedSubscription;
    EventSubscription shopRefreshRequestedSubscription;
};
