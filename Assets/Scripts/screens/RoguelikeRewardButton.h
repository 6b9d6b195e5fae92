#pragma once
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "interaction/InspectableItem.h"
#include "interaction/InteractionCapabilities.h"

class GameGlobalManager;
class PhoneFocusDialogue;
namespace eng {
class MeshRenderer;
}

// The button on the table that offers a choice of roguelike rewards: at low health, once a level.
// A refusal rings the telephone with the matching answer.
class RoguelikeRewardButton : public eng::ComponentBase<RoguelikeRewardButton>, public IHoverableTarget, public IInteractableTarget {
public:
    static constexpr int RewardChoiceCount = 3;

    // Authored settings.
    std::string displayName = "Choose Reward";
    std::vector<RoguelikeRewardId> rewardPool = DefaultRewardPool();
    bool interactOnce = true;  // after one selection the button stays used for good
    bool ensureCollider = true;
    eng::Ref<InspectableItem> highlightTarget;  // the one on the same object when empty
    eng::Ref<PhoneFocusDialogue> phoneToRing;
    bool findPhoneInSceneIfMissing = true;
    bool requirePlayerHealthAtMostThreshold = true;
    int requiredPlayerHealthMaximum = 2;
    bool limitOncePerLevel = true;

    static std::vector<RoguelikeRewardId> DefaultRewardPool();

    // IHoverableTarget
    std::string DisplayName() const override { return displayName; }
    eng::Object* Owner() override { return this; }
    bool CanHover() const override { return IsUsable(); }
    void SetHovered(bool hovered) override;

    // IInteractableTarget
    bool CanInteract() const override { return IsUsable(); }
    void Interact() override;

    bool IsUsed() const { return used; }
    bool IsWaitingForRewardSelection() const { return waitingForRewardSelection; }
    const std::vector<RoguelikeRewardInfo>& OfferedRewards() const { return offeredRewards; }
    const std::vector<int>& UsedLevels() const { return usedLevels; }
    // The answer the last refusal asked the telephone for; Default before any refusal.
    PhoneResponseId LastRefusal() const { return lastRefusal; }

    void HandleRoguelikeRewardSelected(const RoguelikeRewardSelectedEvent& event);
    void HandleRoguelikeRewardChoiceCancelled(const RoguelikeRewardChoiceCancelledEvent&) { waitingForRewardSelection = false; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool IsUsable() const { return IsEnabled() && !(interactOnce && used); }
    void EnsureClickCollider();
    GameGlobalManager* RunState();
    int CurrentLevel();
    bool IsLevelUsed(int level) const;
    void EnsureOfferForLevel(int level);
    bool IsOffered(RoguelikeRewardId id) const;
    // The one place the telephone is rung from.
    void RingPhone(PhoneResponseId responseId);

    std::vector<RoguelikeRewardId> availableRewardIds;
    std::vector<RoguelikeRewardInfo> offeredRewards;
    std::vector<int> usedLevels;
    EventSubscription roguelikeRewardSelectedSubscription;
    EventSubscription roguelikeRewardChoiceCancelledSubscription;
    eng::Ref<GameGlobalManager> gameGlobalManager;
    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    bool used = false;
    bool waitingForRewardSelection = false;
    int offeredRewardLevel = 0;
    PhoneResponseId lastRefusal = PhoneResponseId::Default;
};
