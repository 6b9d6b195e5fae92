/*
 * Builds the record of a run by listening to the event bus from construction until Finish copies
 * the result out. Some handlers write straight to the record, while others keep state that a later
 * event needs. The enemy's turn flag decides whether lost gold was spent or stolen, and the last
 * hit on the player becomes the cause of death. So the order of events matters: the flag must
 * arrive before the gold change, and the shot before the death.
 */
#include "RunStatsCollector.h"

#include "items/UsableItem.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace {

// A missing item is still counted, under the kind "?".
std::string ItemKindOf(const UsableItem* item) { return item ? ItemKindName(item->GetGameObject().GetName()) : "?"; }

}  // namespace

std::string ItemKindName(const std::string& objectName) {
    const std::string prefix = "Item_";
    // The search is tied to position 0, so only a leading prefix is cut: "Item_Saw" becomes "Saw",
    // while "Old_Item_Saw" stays whole.
    return objectName.rfind(prefix, 0) == 0 ? objectName.substr(prefix.size()) : objectName;
}

// The clock of the first level starts here, so the time between construction and the start of play
// counts towards that level.
RunStatsCollector::RunStatsCollector() : levelStartTime(eng::Time::Now()) {
    levelProgressChangedSubscription = GameEventBus::Subscribe(this, &RunStatsCollector::HandleLevelProgressChanged);
    playerGoldChangedSubscription = GameEventBus::Subscribe(this, &RunStatsCollector::HandlePlayerGoldChanged);
    enemyTurnIntentSequenceExecutionChangedSubscription = GameEventBus::Subscribe<EnemyTurnIntentSequenceExecutionChangedEvent>(
        [this](const EnemyTurnIntentSequenceExecutionChangedEvent& e) { enemyActing = e.Active; });
    focusedTargetRemovedSubscription = GameEventBus::Subscribe(this, &RunStatsCollector::HandleFocusedTargetRemoved);
    usableItemUsedSubscription = GameEventBus::Subscribe(this, &RunStatsCollector::HandleUsableItemUsed);
    roguelikeRewardSelectedSubscription = GameEventBus::Subscribe<RoguelikeRewardSelectedEvent>([this](const RoguelikeRewardSelectedEvent& e) {
        ++record.rewardsTaken[ToString(e.Reward.RewardId)];
        CountDecision();
    });
    shotGunFiredSubscription = GameEventBus::Subscribe(this, &RunStatsCollector::HandleShotGunFired);
    characterDiedSubscription = GameEventBus::Subscribe(this, &RunStatsCollector::HandleCharacterDied);
    reloadButtonClickedSubscription =
        GameEventBus::Subscribe<ReloadButtonClickedEvent>([this](const ReloadButtonClickedEvent&) { CountDecision(); });
    shootPlayerButtonClickedSubscription =
        GameEventBus::Subscribe<ShootPlayerButtonClickedEvent>([this](const ShootPlayerButtonClickedEvent&) { CountDecision(); });
    shootEnemyButtonClickedSubscription =
        GameEventBus::Subscribe<ShootEnemyButtonClickedEvent>([this](const ShootEnemyButtonClickedEvent&) { CountDecision(); });
    purchaseFocusedItemButtonClickedSubscription = GameEventBus::Subscribe<PurchaseFocusedItemButtonClickedEvent>(
        [this](const PurchaseFocusedItemButtonClickedEvent&) { CountDecision(); });
    useFocusedItemButtonClickedSubscription =
        GameEventBus::Subscribe<UseFocusedItemButtonClickedEvent>([this](const UseFocusedItemButtonClickedEvent&) { CountDecision(); });
    // An offer counts as one decision, and taking or cancelling it as another, so an offer that is
    // answered adds two.
    roguelikeRewardsOfferedSubscription =
        GameEventBus::Subscribe<RoguelikeRewardsOfferedEvent>([this](const RoguelikeRewardsOfferedEvent&) { CountDecision(); });
    roguelikeRewardChoiceCancelledSubscription = GameEventBus::Subscribe<RoguelikeRewardChoiceCancelledEvent>(
        [this](const RoguelikeRewardChoiceCancelledEvent&) { CountDecision(); });
    shopRefreshRequestedSubscription =
        GameEventBus::Subscribe<ShopRefreshRequestedEvent>([this](const ShopRefreshRequestedEvent&) { CountDecision(); });
}

RunRecord RunStatsCollector::Finish(bool won) {
    record.won = won;
    // A win is taken to come with the level counter one past the last level played: winning with
    // the counter at 6 records 5, losing at 6 records 6. The time of a level still running is not
    // added to levelSeconds.
    record.levelReached = won ? currentLevel - 1 : currentLevel;
    return record;
}

void RunStatsCollector::HandleLevelProgressChanged(const LevelProgressChangedEvent& event) {
    // Only a rise counts. At level 2, another event for level 2 is ignored and leaves the clock
    // running, while one for level 3 stores the time and restarts it.
    if (event.CurrentLevel <= currentLevel) return;  // the announcement at the start
    const double now = eng::Time::Now();
    record.levelSeconds.push_back(now - levelStartTime);
    levelStartTime = now;
    currentLevel = event.CurrentLevel;
}

// Subtracting a negative change adds its size: a change of -3 raises goldStolen by 3 during the
// enemy's turn, and goldSpent by 3 otherwise. A change of 0 touches nothing.
void RunStatsCollector::HandlePlayerGoldChanged(const PlayerGoldChangedEvent& event) {
    if (event.Delta > 0) record.goldEarned += event.Delta;
    // The player cannot buy while the enemy acts: gold lost then was taken.
    if (event.Delta < 0) (enemyActing ? record.goldStolen : record.goldSpent) -= event.Delta;
}

// A bought item leaves the shop slot for the inventory: focus lets go of it, not as a use.
void RunStatsCollector::HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& event) {
    // An item that was used up is no purchase; uses are counted by HandleUsableItemUsed.
    if (event.TriggerItemConsumedEffects) return;
    eng::Object* target = event.FocusTarget.Get();
    const auto* object = dynamic_cast<eng::GameObject*>(target);
    const auto* component = dynamic_cast<eng::Component*>(target);
    // The focus target may be an object or one of its components, so both are brought down to the
    // object before the item is looked up.
    if (!object && component) object = &component->GetGameObject();
    const UsableItem* item = object ? object->GetComponent<UsableItem>() : nullptr;
    // Losing focus on an item still for sale also ends up here; the purchased flag keeps it out of
    // the count.
    if (item && item->IsPurchased()) ++record.itemsBought[ItemKindOf(item)];
}

void RunStatsCollector::HandleUsableItemUsed(const UsableItemUsedEvent& event) { ++record.itemsUsed[ItemKindOf(event.Item.Get())]; }

// The run state settles a hit (and a death) before later subscribers hear of it, so the shot is
// noted when it is fired.
void RunStatsCollector::HandleShotGunFired(const ShotGunFiredEvent& event) {
    // Shots without a fire context, and those that hit someone else, leave the earlier note in
    // place, so it always describes the latest known hit on the player.
    if (event.HasFireContext && GetHitCharacter(event.FireContext) == GameCharacter::Player)
        lastHitOnPlayer = std::string(ToString(event.FireContext)) + "/" + ToString(event.ShellKind);
}

void RunStatsCollector::HandleCharacterDied(const CharacterDiedEvent& event) {
    // Later deaths of the player do not overwrite the cause recorded at the first.
    if (event.Character == GameCharacter::Player && event.IsFirstDeath) record.deathCause = lastHitOnPlayer;
}
