/*
 * Checks whether the player may ask for a reward, draws a random offer and hands it to the choice
 * UI. Interact runs the checks, gets the level's offer from EnsureOfferForLevel, publishes it and
 * then waits. The button is spent only when a selected event for an offered reward comes back; a
 * cancelled choice just ends the waiting. Level and health come from the GameGlobalManager, and
 * refusals with an answer go through RingPhone.
 */
#include "screens/RoguelikeRewardButton.h"

#include <algorithm>

#include "dialogue/PhoneFocusDialogue.h"
#include "run/GameGlobalManager.h"
#include "screens/RoguelikeRewardChoiceUIController.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "render/MeshRenderer.h"

std::vector<RoguelikeRewardId> RoguelikeRewardButton::DefaultRewardPool() {
    return {RoguelikeRewardId::AddGold4,
            RoguelikeRewardId::HealPlayer2,
            RoguelikeRewardId::FreeShopRefreshThisLevel,
            RoguelikeRewardId::NextDamagingShellInstantKill,
            RoguelikeRewardId::RemoveRandomEnemyTrait,
            RoguelikeRewardId::IncreasePlayerMaxHealth1};
}

void RoguelikeRewardButton::Awake() {
    // The renderers are gathered before EnsureClickCollider, which builds the collider from them.
    renderers.clear();
    for (eng::MeshRenderer* renderer : GetGameObject().GetComponentsInChildren<eng::MeshRenderer>())
        renderers.emplace_back(renderer);
    if (!highlightTarget) highlightTarget = GetComponent<InspectableItem>();
    if (ensureCollider) EnsureClickCollider();
}

void RoguelikeRewardButton::OnEnable() {
    roguelikeRewardSelectedSubscription = GameEventBus::Subscribe(this, &RoguelikeRewardButton::HandleRoguelikeRewardSelected);
    roguelikeRewardChoiceCancelledSubscription =
        GameEventBus::Subscribe(this, &RoguelikeRewardButton::HandleRoguelikeRewardChoiceCancelled);
}

void RoguelikeRewardButton::OnDisable() {
    roguelikeRewardSelectedSubscription.Dispose();
    roguelikeRewardChoiceCancelledSubscription.Dispose();
    // No hover end may reach a disabled button, so the highlight is taken off here.
    SetHovered(false);
}

void RoguelikeRewardButton::SetHovered(bool hovered) {
    if (InspectableItem* highlight = highlightTarget.Get()) highlight->SetHighlighted(hovered);
}

void RoguelikeRewardButton::Interact() {
    if (!IsUsable()) return;
    const int level = CurrentLevel();
    // Level 0 means no run state or no level yet, and is exempt from the limit. This refusal is
    // reached only with interactOnce off, because otherwise a used button already fails IsUsable.
    if (limitOncePerLevel && level > 0 && IsLevelUsed(level)) {
        RingPhone(PhoneResponseId::RoguelikeButtonAlreadyUsedThisLevel);
        return;
    }
    if (requirePlayerHealthAtMostThreshold) {
        const GameGlobalManager* run = RunState();
        // A missing run state counts as health 0 and ends silently below. With the default maximum
        // of 2, health 3 rings the telephone, 2 and 1 pass, and 0 does nothing.
        const int health = run ? run->PlayerCurrentHealth() : 0;
        if (health > requiredPlayerHealthMaximum) {
            RingPhone(PhoneResponseId::PlayerHealthTooHighForRoguelikeButton);
            return;
        }
        if (health <= 0) return;
    }
    EnsureOfferForLevel(level);
    if (offeredRewards.empty()) {
        eng::Log::Warning("Roguelike reward button has no rewards in its pool.", this);
        return;
    }
    // A copy, so the event and the choice UI get the same list whatever listeners do to
    // offeredRewards.
    const std::vector<RoguelikeRewardInfo> offer = offeredRewards;
    GameEventBus::Publish(RoguelikeRewardsOfferedEvent(offer));
    RoguelikeRewardChoiceUIController::TryShowFirstInactiveInScene(offer);
    // Pressing alone uses nothing up: the level and the button are marked in
    // HandleRoguelikeRewardSelected.
    waitingForRewardSelection = true;
}

void RoguelikeRewardButton::HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent& event) {
    // Rewards selected while this button is not waiting, or that it did not offer, must not spend
    // it.
    if (!waitingForRewardSelection || !IsOffered(event.Reward.RewardId)) return;
    waitingForRewardSelection = false;
    const int level = CurrentLevel();
    if (limitOncePerLevel && level > 0 && !IsLevelUsed(level)) usedLevels.push_back(level);
    if (interactOnce) used = true;
}

GameGlobalManager* RoguelikeRewardButton::RunState() {
    // Looked up on first need and again as long as none is found, so the manager may appear after
    // this button.
    if (!gameGlobalManager) gameGlobalManager = eng::FindFirst<GameGlobalManager>();
    return gameGlobalManager.Get();
}

int RoguelikeRewardButton::CurrentLevel() {
    const GameGlobalManager* run = RunState();
    return run ? run->CurrentLevel() : 0;
}

bool RoguelikeRewardButton::IsLevelUsed(int level) const {
    return std::find(usedLevels.begin(), usedLevels.end(), level) != usedLevels.end();
}

bool RoguelikeRewardButton::IsOffered(RoguelikeRewardId id) const {
    return std::any_of(offeredRewards.begin(), offeredRewards.end(), [id](const RoguelikeRewardInfo& r) { return r.RewardId == id; });
}

// A cancelled choice offers the same rewards again within the level.
void RoguelikeRewardButton::EnsureOfferForLevel(int level) {
    // An empty offer is never kept, so a pool filled later works within the same level.
    if (!offeredRewards.empty() && offeredRewardLevel == level) return;
    offeredRewardLevel = level;
    offeredRewards.clear();
    availableRewardIds.clear();
    // Each id enters once, so a reward listed twice in the pool is neither offered twice nor drawn
    // more often.
    for (RoguelikeRewardId id : rewardPool)
        if (std::find(availableRewardIds.begin(), availableRewardIds.end(), id) == availableRewardIds.end())
            availableRewardIds.push_back(id);
    RoguelikeRewardChoiceCountModifier request(RewardChoiceCount);
    // Listeners can change the number of choices on the request, which is read back right after.
    GameEventBus::Publish(request);
    // At least one choice is asked for, but no more than there are different ids: a count of 0
    // becomes 1, and 3 with two ids gives 2. An empty pool gives none.
    const int count = std::max(1, request.ChoiceCount);
    const int n = std::min(count, static_cast<int>(availableRewardIds.size()));
    for (int i = 0; i < n; ++i) {
        // A drawn id is removed, so the offer has no repeats: three draws from six ids choose
        // among 6, then 5, then 4. The bound shrinks with the list to keep the index valid.
        const int index = eng::GameRandom().Range(0, static_cast<int>(availableRewardIds.size()));
        const RoguelikeRewardId id = availableRewardIds[static_cast<std::size_t>(index)];
        availableRewardIds.erase(availableRewardIds.begin() + index);
        offeredRewards.emplace_back(id);
    }
}

// The telephone answers refusals. Until the table has one, a refusal is only remembered: a
// missing telephone stays silent.
void RoguelikeRewardButton::RingPhone(PhoneResponseId responseId) {
    // Stored before the search, so LastRefusal is right even when no telephone answers.
    lastRefusal = responseId;
    PhoneFocusDialogue* phone = phoneToRing.Get();
    if (!phone && findPhoneInSceneIfMissing) {
        phone = eng::FindFirst<PhoneFocusDialogue>();
        // Kept for the next refusal, which then needs no search.
        phoneToRing = phone;
    }
    if (phone) phone->StartIncomingCall(responseId);
}

void RoguelikeRewardButton::EnsureClickCollider() {
    InspectableItem::EnsureClickColliderFor(GetGameObject(), renderers,
                                            "Roguelike reward button has no renderer from which to create a click collider.", this);
}
