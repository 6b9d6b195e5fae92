#pragma once
#include <vector>

#include "bus/GameEvents.h"
#include "core/GameObject.h"

// Gives an enemy a few traits when it arrives and makes them bend the duel: it answers the shell,
// hit, item-use and reward-count requests on the bus and reacts to reloads and applied hits.
class EnemyTraitController : public eng::ComponentBase<EnemyTraitController> {
public:
    using EnemyTrait = ::EnemyTrait;
    static constexpr int GreedyItemUseLimit = 3;

    // Authored settings (on each enemy template).
    int traitCount = 1;  // guaranteed traits count towards it
    std::vector<EnemyTrait> guaranteedTraits;
    std::vector<EnemyTrait> traitPool{EnemyTrait::Regeneration, EnemyTrait::Thief,       EnemyTrait::Greedy,  EnemyTrait::Demon,
                                      EnemyTrait::Frenzy,       EnemyTrait::DoubleFaced, EnemyTrait::Magician};
    float magicianLiveShellChance = 0.5f;
    bool generateOnEnable = true;
    bool logGeneratedTraits = false;

    const std::vector<EnemyTrait>& ActiveTraits() const { return activeTraits; }

    void GenerateTraits();
    void EnsureTraitsGenerated();
    // Generates lazily when allowed; true when at least one trait is active.
    bool IsActiveTraitSetReady();
    bool HasTrait(EnemyTrait trait) const;
    bool CanAddTrait(EnemyTrait trait) const;
    // Frenzy and DoubleFaced never come together.
    static bool AreMutuallyExclusive(EnemyTrait left, EnemyTrait right);
    bool RemoveRandomActiveTrait();
    // Silent: the flow clears the departing enemy before the next one arrives.
    void ClearActiveTraits();
    void DisableRandomUnlockedTalisman();
    static void ClearEnemyDisabledTalismans();

    void HandleReloadStarted(const ReloadStartedEvent&);
    void HandleReloadCompleted(const ReloadCompletedEvent&);
    void HandleShotGunShellFired(ShotGunShellFiredModifier& request);
    void HandleShotGunHit(ShotGunHitModifier& request);
    void HandleShotGunHitApplied(const ShotGunHitAppliedEvent& event);
    void HandleUsableItemUse(UsableItemUseRequest& request);
    void HandleUsableItemUsed(const UsableItemUsedEvent&);
    void HandleRoguelikeRewardSelectionCount(RoguelikeRewardSelectionCountModifier& request);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void AddTrait(EnemyTrait trait, std::vector<EnemyTrait>& candidates);

    std::vector<EnemyTrait> activeTraits;
    bool generated = false;
    int usedItemCount = 0;

    EventSubscription reloadStartedSubscription;
    EventSubscription reloadCompletedSubscription;
    EventSubscription shotGunShellFiredModifierSubscription;
    EventSubscription shotGunHitModifierSubscription;
    EventSubscription shotGunHitAppliedSubscription;
    EventSubscription usableItemUseRequestSubscription;
    EventSubscription usableItemUsedSubscription;
    EventSubscription roguelikeRewardSelectionCountModifierSubscription;
};
