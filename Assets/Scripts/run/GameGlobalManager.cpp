/*
 * Keeps the state of a run and moves it from one level to the next, announcing changes on
 * GameEventBus. Work arrives as events bound in OnEnable or as direct calls, and health changes
 * meet in SetCharacterHealth. A resolved shot gathers the pending bonuses, lets listeners adjust
 * the damage and then lowers health. An enemy death that counts as first comes back as
 * CharacterDiedEvent and leads to CompleteCurrentLevel, which pays gold, advances the level and
 * restocks the shop. Awake must prepare slots, health and gold before Start stocks the shop and
 * publishes the opening state.
 */
#include "run/GameGlobalManager.h"

#include <algorithm>
#include <utility>

#include "enemy/EnemyTraitController.h"
#include "interaction/FocusableObject.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/Text.h"
#include "tween/TweenSystem.h"

namespace {
// Characters outside these two have no stored health, so an instant kill has no value to raise its
// damage to.
bool IsTracked(GameCharacter character) { return character == GameCharacter::Player || character == GameCharacter::Enemy; }
}  // namespace

void GameGlobalManager::EnsureExists() {
    if (eng::FindFirst<GameGlobalManager>()) return;
    eng::CreateGameObject(AutoCreatedObjectName)->AddComponent<GameGlobalManager>();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void GameGlobalManager::Awake() {
    // Only empty lists are filled, so authored slots keep their anchors.
    EnsureSlotContainers();
    // Runs before the enemy health lines below because it can replace enemyMaxHealth. It stays
    // silent here, since Start publishes the whole state later.
    ApplyCurrentLevelEnemyConfig(false);
    // Current health starts at 0, which here means "not set yet" and is filled to the maximum. A
    // maximum of 0 or less ends as 0 health.
    if (playerCurrentHealth <= 0) playerCurrentHealth = playerMaxHealth;
    playerCurrentHealth = std::clamp(playerCurrentHealth, 0, std::max(0, playerMaxHealth));
    if (enemyCurrentHealth <= 0) enemyCurrentHealth = enemyMaxHealth;
    enemyCurrentHealth = std::clamp(enemyCurrentHealth, 0, std::max(0, enemyMaxHealth));
    // Written directly, without an event; PublishInitialState reports this amount with a delta of
    // 0.
    playerGold = std::clamp(initialPlayerGold, 0, MaxPlayerGold);
}

void GameGlobalManager::OnEnable() {
    shotGunHitResolvedSubscription = GameEventBus::Subscribe(this, &GameGlobalManager::HandleShotGunHitResolved);
    characterDiedSubscription = GameEventBus::Subscribe(this, &GameGlobalManager::HandleCharacterDied);
    enemySpawnRequestedSubscription = GameEventBus::Subscribe(this, &GameGlobalManager::HandleEnemySpawnRequested);
    roguelikeRewardSelectedSubscription = GameEventBus::Subscribe(this, &GameGlobalManager::HandleRoguelikeRewardSelected);
    shopRefreshRequestedSubscription = GameEventBus::Subscribe(this, &GameGlobalManager::HandleShopRefreshRequested);
}

// Talismans and shop are set up first, so listeners hear the opening values when both are in
// place.
void GameGlobalManager::Start() {
    ApplyLevelTalismanStates();
    SpawnShopItems();
    PublishInitialState();
}

void GameGlobalManager::OnDisable() {
    shotGunHitResolvedSubscription.Dispose();
    characterDiedSubscription.Dispose();
    enemySpawnRequestedSubscription.Dispose();
    roguelikeRewardSelectedSubscription.Dispose();
    shopRefreshRequestedSubscription.Dispose();
    // Bought items stop where they are; their move never completes.
    for (eng::Sequence& move : activePurchasedItemMoveSequences) move.Kill();
    // The completion callbacks capture this object, so none of the moves may stay running once it
    // is disabled.
    activePurchasedItemMoveSequences.clear();
}

// A delta of 0 tells listeners to show the value without treating it as a gain or a loss.
void GameGlobalManager::PublishInitialState() {
    PublishCharacterHealthChanged(GameCharacter::Player, 0);
    PublishCharacterHealthChanged(GameCharacter::Enemy, 0);
    GameEventBus::Publish(PlayerGoldChangedEvent(playerGold, 0));
    PublishLevelProgressChanged();
    PublishEnemyTurnIntentSequenceChanged();
    PublishShopRefreshPriceChanged(1);
}

// ---------------------------------------------------------------------------------------------
// Health

int GameGlobalManager::GetCurrentHealth(GameCharacter character) const {
    if (character == GameCharacter::Player) return playerCurrentHealth;
    if (character == GameCharacter::Enemy) return enemyCurrentHealth;
    return 0;
}

int GameGlobalManager::GetMaxHealth(GameCharacter character) const {
    if (character == GameCharacter::Player) return playerMaxHealth;
    if (character == GameCharacter::Enemy) return enemyMaxHealth;
    return 0;
}

void GameGlobalManager::StoreHealth(GameCharacter character, int health) {
    if (character == GameCharacter::Player) playerCurrentHealth = health;
    if (character == GameCharacter::Enemy) enemyCurrentHealth = health;
}

// Damage, healing and restoring end here. With 2 health and 3 damage the request is -1, which
// clamps to 0 and gives the talismans a chance to revive before anything is stored or published.
void GameGlobalManager::SetCharacterHealth(GameCharacter character, int health) {
    const int current = GetCurrentHealth(character);
    const int maximum = std::max(0, GetMaxHealth(character));
    int next = std::clamp(health, 0, maximum);
    int revivedHealth = 0;
    // Only a drop from above 0 to 0 asks for a revival, so a character already at 0 is not brought
    // back this way. The clamp that follows needs a maximum of at least 1; a revival to 5 with a
    // maximum of 3 gives 3.
    if (current > 0 && next == 0 && TryApplyTalismanRevival(character, revivedHealth))
        next = std::clamp(revivedHealth, 1, maximum);
    // Further damage at 0 health stops here, so one death is not reported twice. A character at 1
    // health that is revived to 1 also produces no event.
    if (next == current) return;
    // Stored before publishing, because the event reads its values back from the fields.
    StoreHealth(character, next);
    PublishCharacterHealthChanged(character, next - current);
    if (next > 0) return;
    // If the player died first and the record still stands, a later enemy death is published with
    // isFirstDeath false and does not complete the level.
    const bool isFirstDeath = TryMarkFirstDeadCharacter(character);
    GameEventBus::Publish(CharacterDiedEvent(character, isFirstDeath));
}

void GameGlobalManager::DamageCharacter(GameCharacter character, int damage) {
    // Zero or negative damage is ignored, so it cannot work as healing.
    if (damage > 0) SetCharacterHealth(character, GetCurrentHealth(character) - damage);
}

void GameGlobalManager::HealCharacter(GameCharacter character, int amount) {
    if (amount <= 0) return;
    SetCharacterHealth(character, GetCurrentHealth(character) + ApplyTalismanHealingModifiers(character, amount));
}

// Bypasses the talismans' healing modifiers, unlike HealCharacter.
void GameGlobalManager::RestoreCharacterHealth(GameCharacter character) { SetCharacterHealth(character, GetMaxHealth(character)); }

// Clearing the record matters as much as the health: after an enemy death, a later player death
// would otherwise not count as the first.
void GameGlobalManager::RestoreAllHealth() {
    ClearFirstDeadCharacter();
    RestoreCharacterHealth(GameCharacter::Player);
    RestoreCharacterHealth(GameCharacter::Enemy);
}

// Raises the ceiling without healing: 2 of 3 becomes 2 of 4 for an amount of 1. The delta is
// therefore 0, and the event serves to announce the new maximum.
void GameGlobalManager::IncreasePlayerMaxHealth(int amount) {
    if (amount <= 0) return;
    playerMaxHealth += amount;
    playerCurrentHealth = std::clamp(playerCurrentHealth, 0, playerMaxHealth);
    PublishCharacterHealthChanged(GameCharacter::Player, 0);
}

void GameGlobalManager::PublishCharacterHealthChanged(GameCharacter character, int delta) {
    GameEventBus::Publish(CharacterHealthChangedEvent(character, GetCurrentHealth(character), GetMaxHealth(character), delta,
                                                      GetCharacterDisplayName(character)));
}

std::string GameGlobalManager::GetCharacterDisplayName(GameCharacter character) const {
    if (character == GameCharacter::Player) return "Player";
    if (character == GameCharacter::Enemy) return enemyDisplayName;
    return std::string();
}

// The first active talisman that agrees ends the search, so the others are not asked and one death
// uses one revival. On failure health is set to 0.
bool GameGlobalManager::TryApplyTalismanRevival(GameCharacter character, int& health) {
    for (Talisman* talisman : eng::FindAll<Talisman>())
        if (talisman->IsActiveAndEnabled() && talisman->TryReviveCharacter(character, health)) return true;
    health = 0;
    return false;
}

// Each active talisman receives the result of the one before it, so modifiers chain: if the first
// turns 2 into 3, the next starts from 3.
int GameGlobalManager::ApplyTalismanHealingModifiers(GameCharacter character, int amount) {
    for (Talisman* talisman : eng::FindAll<Talisman>())
        if (talisman->IsActiveAndEnabled()) amount = talisman->ModifyHealingAmount(character, amount);
    return amount;
}

// ---------------------------------------------------------------------------------------------
// Death record

bool GameGlobalManager::TryMarkFirstDeadCharacter(GameCharacter character) {
    if (!hasFirstDeadCharacter) {
        hasFirstDeadCharacter = true;
        firstDeadCharacter = character;
        return true;
    }
    return firstDeadCharacter == character;
}

void GameGlobalManager::ClearFirstDeadCharacter() {
    hasFirstDeadCharacter = false;
    // This value has no meaning while hasFirstDeadCharacter is false; it only gives the field a
    // fixed resting state.
    firstDeadCharacter = GameCharacter::Player;
}

void GameGlobalManager::HandleCharacterDied(const CharacterDiedEvent& event) {
    // A player death is the flow's business: it ends the run.
    if (event.IsFirstDeath && event.Character == GameCharacter::Enemy) CompleteCurrentLevel();
}

// ---------------------------------------------------------------------------------------------
// Gold

void GameGlobalManager::AddPlayerGold(int amount) {
    if (amount <= 0) return;
    // Compares with the room left instead of adding first, so the sum cannot overflow. At
    // 999,999,990 gold the room is 9, and adding 20 gives the maximum.
    SetPlayerGold(amount > MaxPlayerGold - playerGold ? MaxPlayerGold : playerGold + amount);
}

// The published delta is what really changed after clamping: setting -3 while holding 5 stores 0
// and reports -5.
void GameGlobalManager::SetPlayerGold(int gold) {
    const int next = std::clamp(gold, 0, MaxPlayerGold);
    if (next == playerGold) return;
    const int delta = next - playerGold;
    playerGold = next;
    GameEventBus::Publish(PlayerGoldChangedEvent(playerGold, delta));
}

bool GameGlobalManager::TrySpendPlayerGold(int amount) {
    // A cost of nothing succeeds without an event, which is how a free shop refresh passes through
    // the same path as a paid one.
    if (amount <= 0) return true;
    if (playerGold < amount) return false;
    playerGold -= amount;
    GameEventBus::Publish(PlayerGoldChangedEvent(playerGold, -amount));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Levels and talismans

void GameGlobalManager::SetCurrentLevel(int level) {
    currentLevel = std::max(1, level);
    ApplyCurrentLevelEnemyConfig(true);
    ApplyLevelTalismanStates();
    PublishLevelProgressChanged();
}

void GameGlobalManager::PublishLevelProgressChanged() {
    GameEventBus::Publish(LevelProgressChangedEvent(currentLevel, completedLevelCount));
}

Talisman* GameGlobalManager::GetTalismanForLevel(int level) const {
    // Levels count from 1 and the list from 0; a level outside the list has no talisman.
    if (level < 1 || level > static_cast<int>(levelTalismans.size())) return nullptr;
    return levelTalismans[static_cast<std::size_t>(level - 1)].Get();
}

void GameGlobalManager::ApplyLevelTalismanStates() {
    const int count = static_cast<int>(levelTalismans.size());
    // Both limits must hold. With 2 levels completed, level 3 gives min(2, 2) = 2 unlocked
    // talismans, while going back to level 2 gives min(2, 1) = 1.
    const int unlocked = std::clamp(std::min(completedLevelCount, currentLevel - 1), 0, count);
    for (int i = 0; i < count; ++i) {
        Talisman* talisman = levelTalismans[static_cast<std::size_t>(i)].Get();
        // An empty entry is skipped but keeps its place, so the talismans after it still match
        // their levels.
        if (!talisman) continue;
        talisman->SetUnlocked(i < unlocked);
        talisman->SetDisplayVisible(i == currentLevel - 1 || i < unlocked);
    }
}

// ---------------------------------------------------------------------------------------------
// Enemies

const LevelEnemyTemplateEntry* GameGlobalManager::GetEnemyConfigForLevel(int level) const {
    // If two entries name the same level, the earlier one is used.
    for (const LevelEnemyTemplateEntry& entry : levelEnemyTemplates)
        if (entry.level == level) return &entry;
    return nullptr;
}

eng::GameObject* GameGlobalManager::GetEnemyTemplateForLevel(int level) const {
    const LevelEnemyTemplateEntry* entry = GetEnemyConfigForLevel(level);
    // An entry may set only a name and health; its enemy then comes from the default template,
    // which can itself be null.
    if (entry && entry->enemyTemplate) return entry->enemyTemplate.Get();
    return defaultEnemyTemplate.Get();
}

std::string GameGlobalManager::GetEnemyDisplayName(const LevelEnemyTemplateEntry* entry) const {
    if (entry && !eng::IsNullOrWhiteSpace(entry->enemyName)) return entry->enemyName;
    if (!eng::IsNullOrWhiteSpace(defaultEnemyName)) return defaultEnemyName;
    return "Enemy";
}

// Changes the maximum without refilling: going from 3 to 5 leaves current health alone, and going
// from 5 to 3 cuts it to 3. An enemy at 0 stays at 0 until its health is restored.
void GameGlobalManager::ApplyCurrentLevelEnemyConfig(bool publishHealthChanged) {
    const LevelEnemyTemplateEntry* entry = GetEnemyConfigForLevel(currentLevel);
    enemyDisplayName = GetEnemyDisplayName(entry);
    // A level without an entry keeps the maximum already in force, which may come from an earlier
    // level. The lower bound of 1 keeps the enemy able to live.
    const int maximum = std::max(1, entry ? entry->maxHealth : enemyMaxHealth);
    if (maximum != enemyMaxHealth) {
        enemyMaxHealth = maximum;
        enemyCurrentHealth = std::clamp(enemyCurrentHealth, 0, enemyMaxHealth);
    }
    if (publishHealthChanged) PublishCharacterHealthChanged(GameCharacter::Enemy, 0);
}

eng::GameObject* GameGlobalManager::SpawnEnemyForLevel(int level, eng::Transform* parent) {
    eng::GameObject* enemy = nullptr;
    if (const eng::GameObject* enemyTemplate = GetEnemyTemplateForLevel(level)) {
        const eng::Transform& pose = enemyTemplate->GetTransform();
        enemy = eng::Instantiate(*enemyTemplate, pose.Position(), pose.Rotation(), parent);
        // Position and rotation are passed to Instantiate, but scale is not, so the template's
        // local scale is set on the copy separately.
        enemy->GetTransform().SetLocalScale(pose.LocalScale());
        // Traits are generated before EnemySpawnedEvent goes out, so its listeners can already
        // read them.
        if (auto* traits = enemy->GetComponent<EnemyTraitController>()) traits->EnsureTraitsGenerated();
    } else {
        eng::Log::Warning(eng::Format("No enemy prefab configured for level {0}.", level), this);
    }
    GameEventBus::Publish(EnemySpawnedEvent(level, enemy));
    return enemy;
}

void GameGlobalManager::HandleEnemySpawnRequested(const EnemySpawnRequestedEvent& event) {
    SpawnEnemyForLevel(std::max(1, event.Level), event.Parent.Get());
}

// ---------------------------------------------------------------------------------------------
// Shots

void GameGlobalManager::HandleShotGunHitResolved(const ShotGunHitResolvedEvent& event) {
    const int healing = ShotGunShellRules::GetHealingAmount(event.ShellKind);
    // Healing comes before damage and is clamped by itself. For a shell doing 1 of each on a
    // target at 3 of 3, the healing is lost and the result is 2.
    if (healing > 0) HealCharacter(event.Target, healing);

    int damage = event.Damage;
    // A shell without damage leaves the instant kill and both bonuses waiting for a later one.
    if (damage >= 1) {
        if (pendingNextDamagingShellInstantKill) {
            // Spent by the first damaging shell, whatever it hits. The damage is raised to the
            // target's current health, so 1 damage against 3 health becomes 3, and the bonuses
            // below are added on top.
            pendingNextDamagingShellInstantKill = false;
            if (IsTracked(event.Target)) damage = std::max(damage, GetCurrentHealth(event.Target));
        }
        // This bonus goes to whoever fires next, the other only to the player. With 2 and 1
        // waiting, a player shot of 1 deals 4; an enemy shot of 1 deals 3 and leaves the player's
        // bonus pending.
        if (pendingNextShotDamageBonus >= 1) damage += std::exchange(pendingNextShotDamageBonus, 0);
        if (IsPlayerShot(event.FireContext) && pendingPlayerShotDamageBonus >= 1)
            damage += std::exchange(pendingPlayerShotDamageBonus, 0);
    }

    ShotGunHitModifier hit(event.ShellKind, event.FireContext, event.Target, damage);
    // The event is passed as a changeable object: listeners may alter hit.Damage, which is read
    // back on the next line. Their changes therefore also act on instant kills and bonuses.
    GameEventBus::Publish(hit);
    const int applied = std::max(0, hit.Damage);
    DamageCharacter(event.Target, applied);
    // Reports the damage after modifiers, not the health lost: 3 damage on a target with 1 health
    // is reported as 3. It is published for 0 damage too.
    GameEventBus::Publish(ShotGunHitAppliedEvent(event.ShellKind, event.FireContext, event.Target, applied));
}

void GameGlobalManager::AddPlayerNextShotDamageBonus(int bonus) {
    if (bonus > 0) pendingPlayerShotDamageBonus += bonus;
}

void GameGlobalManager::AddNextShotDamageBonus(int bonus) {
    if (bonus > 0) pendingNextShotDamageBonus += bonus;
}

void GameGlobalManager::AddPlayerNextShotBurst(int shotCount) {
    // A burst of 1 is an ordinary shot and is not worth recording. Waiting bursts of 2 and 3 leave
    // 3.
    if (shotCount > 1) pendingPlayerNextShotBurstCount = std::max(pendingPlayerNextShotBurstCount, shotCount);
}

int GameGlobalManager::ConsumePlayerNextShotBurstCount() {
    const int count = std::exchange(pendingPlayerNextShotBurstCount, 0);
    return count < 2 ? 1 : count;
}

bool GameGlobalManager::ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy() {
    // Reads and clears in one step, so one request skips at most one turn.
    return std::exchange(skipNextEnemyTurnAfterPlayerShootsEnemy, false);
}

// ---------------------------------------------------------------------------------------------
// Enemy turn intents

void GameGlobalManager::PrepareEnemyTurnIntentSequence(float shootPlayerChance) {
    enemyTurnIntents.clear();
    nextEnemyTurnIntentIndex = 0;
    const float chance = std::clamp(shootPlayerChance, 0.0f, 1.0f);
    // A length of at least 1 guarantees that the plan has a last element to replace below.
    const int length = std::clamp(maxEnemyTurnIntentCount, 1, MaxEnemyTurnIntentCount);
    bool endsWithShotAtPlayer = false;
    for (int i = 0; i < length && !endsWithShotAtPlayer; ++i) {
        endsWithShotAtPlayer = eng::GameRandom().Value() < chance;
        enemyTurnIntents.push_back(endsWithShotAtPlayer ? EnemyTurnIntent::ShootPlayer : EnemyTurnIntent::ShootSelf);
    }
    // Every plan ends with a shot at the player.
    if (!endsWithShotAtPlayer) enemyTurnIntents.back() = EnemyTurnIntent::ShootPlayer;
    PublishEnemyTurnIntentSequenceChanged();
}

// Looks without advancing. Once the plan is used up the result is false, and intent still receives
// a shot at the player as a usable default.
bool GameGlobalManager::TryPeekNextEnemyTurnIntent(EnemyTurnIntent& intent) const {
    if (nextEnemyTurnIntentIndex < 0 || nextEnemyTurnIntentIndex >= static_cast<int>(enemyTurnIntents.size())) {
        intent = EnemyTurnIntent::ShootPlayer;
        return false;
    }
    intent = enemyTurnIntents[static_cast<std::size_t>(nextEnemyTurnIntentIndex)];
    return true;
}

// Used intents stay in the list and only the index moves, so listeners receive the whole plan and
// how far it has run. At the end nothing changes and nothing is published.
void GameGlobalManager::ConsumeNextEnemyTurnIntent() {
    if (nextEnemyTurnIntentIndex >= static_cast<int>(enemyTurnIntents.size())) return;
    ++nextEnemyTurnIntentIndex;
    PublishEnemyTurnIntentSequenceChanged();
}

void GameGlobalManager::ClearEnemyTurnIntentSequence() {
    // Skips the event when there is no plan to clear.
    if (enemyTurnIntents.empty() && nextEnemyTurnIntentIndex == 0) return;
    enemyTurnIntents.clear();
    nextEnemyTurnIntentIndex = 0;
    PublishEnemyTurnIntentSequenceChanged();
}

void GameGlobalManager::PublishEnemyTurnIntentSequenceChanged() {
    GameEventBus::Publish(EnemyTurnIntentSequenceChangedEvent(enemyTurnIntents, nextEnemyTurnIntentIndex));
}

// ---------------------------------------------------------------------------------------------
// Shop and inventory

void GameGlobalManager::EnsureSlotContainers() {
    if (shopSlots.empty()) shopSlots.resize(DefaultShopSlotCount);
    if (playerItemSlots.empty()) playerItemSlots.resize(DefaultInventorySlotCount);
}

void GameGlobalManager::SpawnShopItems() {
    if (shopSlots.empty() || shopItemTemplates.empty()) return;
    std::vector<UsableItem*> candidates;
    // Empty references are dropped and a template listed twice is taken once, so a single stocking
    // does not place the same template in two slots.
    for (const eng::Ref<UsableItem>& itemTemplate : shopItemTemplates)
        if (itemTemplate && std::find(candidates.begin(), candidates.end(), itemTemplate.Get()) == candidates.end())
            candidates.push_back(itemTemplate.Get());
    eng::GameRandom().Shuffle(candidates);

    std::size_t next = 0;
    for (ShopItemSlot& slot : shopSlots) {
        eng::Transform* anchor = slot.ItemAnchor();
        // Skipped slots do not use up a candidate. With fewer templates than open slots, the
        // remaining slots stay empty.
        if (!anchor || slot.CurrentItem()) continue;
        if (next >= candidates.size()) break;
        eng::GameObject* copy = eng::Instantiate(candidates[next++]->GetGameObject(), anchor);
        eng::Transform& placed = copy->GetTransform();
        placed.SetLocalPosition(eng::Vec3(0.0f));
        placed.SetLocalRotation(eng::QuatIdentity);
        placed.SetLocalScale(eng::Vec3(1.0f));
        // Taken after the pose is set, so the item's recorded original transform is its place on
        // the anchor.
        if (auto* focus = copy->GetComponent<FocusableObject>()) focus->CaptureOriginalTransform();
        slot.SetCurrentItem(copy->GetComponent<UsableItem>());
    }
}

void GameGlobalManager::ClearShopItems() {
    for (ShopItemSlot& slot : shopSlots) {
        UsableItem* item = slot.CurrentItem();
        if (!item) continue;
        // Emptied at once rather than left to the destruction, so SpawnShopItems can fill the slot
        // straight away. Listeners are then told to drop the focus before the item is destroyed.
        slot.SetCurrentItem(nullptr);
        if (auto* focus = item->GetComponent<FocusableObject>()) GameEventBus::Publish(FocusedTargetRemovedEvent(focus, false));
        eng::Destroy(&item->GetGameObject());
    }
}

void GameGlobalManager::RefreshShopItems() {
    // Clearing must come first, because stocking skips occupied slots.
    ClearShopItems();
    SpawnShopItems();
}

bool GameGlobalManager::TryRefreshShopItemsForGold(int goldCost) {
    // Checked before the payment, so no gold is taken for a refresh that could not happen.
    if (!CanRefreshShopItems()) {
        eng::Log::Warning("Cannot refresh shop because shop slots or item prefabs are not configured.", this);
        return false;
    }
    if (!TrySpendPlayerGold(std::max(0, goldCost))) return false;
    RefreshShopItems();
    return true;
}

int GameGlobalManager::GetEffectiveShopRefreshGoldCost(int baseGoldCost) const {
    return HasFreeShopRefreshForCurrentLevel() || baseGoldCost < 0 ? 0 : baseGoldCost;
}

void GameGlobalManager::EnableFreeShopRefreshForCurrentLevel() {
    // The grant is stored as a level number, so it lapses by itself when currentLevel moves on and
    // needs no reset.
    freeShopRefreshLevel = currentLevel;
    PublishShopRefreshPriceChanged(1);
}

void GameGlobalManager::PublishShopRefreshPriceChanged(int baseGoldCost) {
    GameEventBus::Publish(ShopRefreshPriceChangedEvent(GetEffectiveShopRefreshGoldCost(baseGoldCost)));
}

void GameGlobalManager::HandleShopRefreshRequested(const ShopRefreshRequestedEvent& event) {
    // The event carries the base cost; a free refresh is applied here, at the moment of payment.
    TryRefreshShopItemsForGold(GetEffectiveShopRefreshGoldCost(event.GoldCost));
}

// Answers without changing anything, for callers that only want to know whether a purchase would
// be possible.
bool GameGlobalManager::CanPurchaseUsableItem(const UsableItem* item) const {
    return item && item->CanPurchase() && playerGold >= item->Price() && HasFreePlayerItemSlot();
}

// Takes the first free slot in list order. The pointer leads into playerItemSlots and is valid
// only while that vector is not resized.
bool GameGlobalManager::TryFindFreePlayerItemSlot(PlayerItemSlot*& slot) {
    for (PlayerItemSlot& candidate : playerItemSlots) {
        if (!candidate.IsFree()) continue;
        slot = &candidate;
        return true;
    }
    slot = nullptr;
    return false;
}

bool GameGlobalManager::HasFreePlayerItemSlot() const {
    return std::any_of(playerItemSlots.begin(), playerItemSlots.end(), [](const PlayerItemSlot& s) { return s.IsFree(); });
}

bool GameGlobalManager::TryPurchaseUsableItem(UsableItem* item) {
    if (!item || !item->CanPurchase()) return false;
    PlayerItemSlot* slot = nullptr;
    if (!TryFindFreePlayerItemSlot(slot)) return false;
    // The last check that can fail, so a refused purchase costs nothing.
    if (!TrySpendPlayerGold(item->Price())) return false;
    item->MarkPurchased();
    // The item must leave the shop slot, or the next ClearShopItems would destroy what the player
    // has bought.
    for (ShopItemSlot& shopSlot : shopSlots)
        if (shopSlot.CurrentItem() == item) shopSlot.SetCurrentItem(nullptr);
    // Claimed before the move begins, so another purchase during the animation picks a different
    // slot.
    slot->SetCurrentItem(item);
    MovePurchasedItemToSlot(item, slot->ItemAnchor());
    return true;
}

void GameGlobalManager::MovePurchasedItemToSlot(UsableItem* item, eng::Transform* anchor) {
    if (!item || !anchor) return;
    FocusableObject* focus = item->GetComponent<FocusableObject>();
    if (focus) {
        GameEventBus::Publish(FocusedTargetRemovedEvent(focus, false));
        // Control stays with the move until the completion callback hands it back with
        // EndExternalControl.
        focus->BeginExternalControl();
    }
    eng::Transform& moved = item->GetTransform();
    eng::TweenSystem& tweens = eng::Tweens();
    // Ends earlier tweens on this transform, which would otherwise pull against the move.
    tweens.KillTweensOf(moved);
    const float duration = std::max(0.0f, purchasedItemMoveDuration);
    eng::Sequence move = tweens.CreateSequence();
    // The anchor or the focus component may be destroyed during the move, so the callback holds
    // references it can test instead of raw pointers.
    const eng::Ref<eng::Transform> slotAnchor(anchor);
    const eng::Ref<FocusableObject> focusRef(focus);
    // Position, rotation and scale run side by side towards the anchor's world pose, since the
    // item is not yet its child.
    move.Append(tweens.Move(moved, anchor->Position(), duration).SetEase(purchasedItemMoveCurve))
        .Join(tweens.Rotate(moved, anchor->Rotation(), duration).SetEase(purchasedItemMoveCurve))
        .Join(tweens.Scale(moved, anchor->LossyScale(), duration).SetEase(purchasedItemMoveCurve))
        .OnComplete([this, &moved, slotAnchor, focusRef] {
            // The tweens end with their transform, so `moved` is alive here.
            if (eng::Transform* parent = slotAnchor.Get()) moved.SetParent(parent, false);
            // Once the item is a child of the anchor, a zero offset, no rotation and a scale of 1
            // match the anchor exactly and remove any rounding left by the tweens.
            moved.SetLocalPosition(eng::Vec3(0.0f));
            moved.SetLocalRotation(eng::QuatIdentity);
            moved.SetLocalScale(eng::Vec3(1.0f));
            if (FocusableObject* f = focusRef.Get()) {
                // Recorded before control returns, so the focus logic resumes with the inventory
                // place as its original transform.
                f->CaptureOriginalTransform();
                f->EndExternalControl();
            }
            ForgetEndedPurchaseMoves();
        });
    // Ended moves are dropped before each new one is added, which keeps the list from growing over
    // a run.
    ForgetEndedPurchaseMoves();
    activePurchasedItemMoveSequences.push_back(move);
}

void GameGlobalManager::ForgetEndedPurchaseMoves() {
    std::erase_if(activePurchasedItemMoveSequences, [](const eng::Sequence& s) { return !s.IsActive(); });
}

int GameGlobalManager::ActivePurchasedItemMoveCount() const {
    // Counts instead of using the list's size, because ended sequences can remain in it until the
    // next cleanup.
    return static_cast<int>(std::count_if(activePurchasedItemMoveSequences.begin(), activePurchasedItemMoveSequences.end(),
                                          [](const eng::Sequence& s) { return s.IsActive(); }));
}

// Only frees the place; the item itself is not destroyed. An item that is in no slot changes
// nothing.
void GameGlobalManager::ReleasePlayerItemSlot(const UsableItem* item) {
    if (!item) return;
    for (PlayerItemSlot& slot : playerItemSlots) {
        if (slot.CurrentItem() != item) continue;
        slot.SetCurrentItem(nullptr);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Victory and roguelike rewards

VictoryRewardInfo GameGlobalManager::CreateVictoryReward(int completedLevel) const {
    const LevelRewardConfig* config = levelRewardConfig.Get();
    return VictoryRewardInfo(completedLevel, config ? std::max(0, config->GetGoldReward(completedLevel)) : 0);
}

void GameGlobalManager::CompleteCurrentLevel() {
    // Must come before the level advances, because the reward belongs to the level just won.
    lastVictoryReward = CreateVictoryReward(currentLevel);
    if (lastVictoryReward.Gold >= 1) AddPlayerGold(lastVictoryReward.Gold);
    GameEventBus::Publish(VictoryRewardGrantedEvent(lastVictoryReward));
    // Winning an earlier level again does not lower the count. Winning level 3 with 2 completed
    // gives 3 completed and level 4, so the talisman update below unlocks min(3, 3) = 3.
    completedLevelCount = std::max(completedLevelCount, currentLevel);
    ++currentLevel;
    // Reads the new currentLevel, so it has to follow the increment; the enemy's health event is
    // left out here.
    ApplyCurrentLevelEnemyConfig(false);
    ApplyLevelTalismanStates();
    RefreshShopItems();
    PublishLevelProgressChanged();
    // A free refresh of the old level no longer applies.
    PublishShopRefreshPriceChanged(1);
}

void GameGlobalManager::HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent& event) {
    ApplyRoguelikeReward(event.Reward.RewardId);
}

void GameGlobalManager::ApplyRoguelikeReward(RoguelikeRewardId rewardId) {
    switch (rewardId) {
        case RoguelikeRewardId::AddGold4:
            AddPlayerGold(4);
            break;
        case RoguelikeRewardId::HealPlayer2:
            // The 2 points pass through the talismans first and are then clamped: at 2 of 3 with
            // no modifiers, the request for 4 ends at 3.
            SetCharacterHealth(GameCharacter::Player,
                               playerCurrentHealth + ApplyTalismanHealingModifiers(GameCharacter::Player, 2));
            break;
        case RoguelikeRewardId::FreeShopRefreshThisLevel:
            EnableFreeShopRefreshForCurrentLevel();
            break;
        case RoguelikeRewardId::NextDamagingShellInstantKill:
            EnableNextDamagingShellInstantKill();
            break;
        case RoguelikeRewardId::RemoveRandomEnemyTrait:
            RemoveRandomEnemyTrait();
            break;
        case RoguelikeRewardId::IncreasePlayerMaxHealth1:
            IncreasePlayerMaxHealth(1);
            break;
    }
}

void GameGlobalManager::RemoveRandomEnemyTrait() {
    std::vector<EnemyTraitController*> withTraits;
    // Controllers without active traits are left out, so the reward is not spent on an enemy that
    // has nothing to lose.
    for (EnemyTraitController* controller : eng::FindAll<EnemyTraitController>())
        if (!controller->ActiveTraits().empty()) withTraits.push_back(controller);
    if (withTraits.empty()) return;
    // The draw is among controllers, not traits, so one with three traits counts the same as one
    // with a single trait. The size serves as an exclusive upper bound, and the check above keeps
    // it above 0.
    withTraits[static_cast<std::size_t>(eng::GameRandom().Range(0, static_cast<int>(withTraits.size())))]->RemoveRandomActiveTrait();
}
