/*
 * Keeps the traits of one enemy and turns them into changes of the duel through bus handlers. The
 * set is drawn on enable or on first need, and the handlers check IsActiveTraitSetReady before
 * they act on a trait. Requests arrive by reference and are edited in place, while the reload and
 * applied-hit events act on the run state or the talismans. GenerateTraits and ClearActiveTraits
 * both restart the item count along with the set, so the Greedy limit counts per set.
 */
#include "enemy/EnemyTraitController.h"

#include <algorithm>

#include "run/ITraitRunState.h"
#include "items/Talisman.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"

namespace {
void Remove(std::vector<EnemyTrait>& traits, EnemyTrait trait) {
    traits.erase(std::remove(traits.begin(), traits.end(), trait), traits.end());
}
}  // namespace

// Pairs with OnDisable, which drops the subscriptions but leaves the traits alone. With
// generateOnEnable off, a re-enabled enemy therefore keeps its old set and item count.
void EnemyTraitController::OnEnable() {
    reloadStartedSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleReloadStarted);
    reloadCompletedSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleReloadCompleted);
    shotGunShellFiredModifierSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleShotGunShellFired);
    shotGunHitModifierSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleShotGunHit);
    shotGunHitAppliedSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleShotGunHitApplied);
    usableItemUseRequestSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleUsableItemUse);
    usableItemUsedSubscription = GameEventBus::Subscribe(this, &EnemyTraitController::HandleUsableItemUsed);
    roguelikeRewardSelectionCountModifierSubscription =
        GameEventBus::Subscribe(this, &EnemyTraitController::HandleRoguelikeRewardSelectionCount);
    // A re-activated enemy draws a new set.
    if (generateOnEnable) GenerateTraits();
}

void EnemyTraitController::OnDisable() {
    reloadStartedSubscription.Dispose();
    reloadCompletedSubscription.Dispose();
    shotGunShellFiredModifierSubscription.Dispose();
    shotGunHitModifierSubscription.Dispose();
    shotGunHitAppliedSubscription.Dispose();
    usableItemUseRequestSubscription.Dispose();
    usableItemUsedSubscription.Dispose();
    roguelikeRewardSelectionCountModifierSubscription.Dispose();
}

// ---------------------------------------------------------------------------------------------
// The trait set

void EnemyTraitController::GenerateTraits() {
    activeTraits.clear();
    usedItemCount = 0;
    // Set even if the draw ends up empty, so that the lazy checks do not draw again on each bus
    // message.
    generated = true;
    ClearEnemyDisabledTalismans();

    // Duplicates in the pool are dropped, so listing a trait twice does not raise its odds.
    std::vector<EnemyTrait> candidates;
    for (EnemyTrait trait : traitPool)
        if (std::find(candidates.begin(), candidates.end(), trait) == candidates.end()) candidates.push_back(trait);
    // Guaranteed traits need not be in the pool and may exceed traitCount: two of them with a
    // count of 1 give two traits and no random draw. Their order matters, since after Frenzy a
    // guaranteed DoubleFaced is refused.
    for (EnemyTrait trait : guaranteedTraits)
        if (CanAddTrait(trait)) AddTrait(trait, candidates);

    // A negative count must become 0 before the cast, or it would turn into a huge unsigned target
    // and use up the whole pool.
    const std::size_t target = static_cast<std::size_t>(std::max(0, traitCount));
    // Each pass removes one candidate, so the loop ends even if the target is out of reach. A pool
    // of just Frenzy and DoubleFaced with a count of 2 yields one trait.
    while (activeTraits.size() < target && !candidates.empty()) {
        const int index = eng::GameRandom().Range(0, static_cast<int>(candidates.size()));
        const EnemyTrait trait = candidates[static_cast<std::size_t>(index)];
        candidates.erase(candidates.begin() + index);
        if (CanAddTrait(trait)) AddTrait(trait, candidates);
    }

    if (!activeTraits.empty() && logGeneratedTraits) {
        std::string names;
        for (EnemyTrait trait : activeTraits) names += (names.empty() ? "" : ", ") + std::string(ToString(trait));
        eng::Log::Info("Enemy traits: " + names, this);
    }
}

// Striking the excluded partner here keeps later draws from picking a trait that could not be
// added.
void EnemyTraitController::AddTrait(EnemyTrait trait, std::vector<EnemyTrait>& candidates) {
    activeTraits.push_back(trait);
    Remove(candidates, trait);
    if (trait == EnemyTrait::DoubleFaced) Remove(candidates, EnemyTrait::Frenzy);
    if (trait == EnemyTrait::Frenzy) Remove(candidates, EnemyTrait::DoubleFaced);
}

// Draws even with generateOnEnable off, unlike IsActiveTraitSetReady, for callers that need a set
// now.
void EnemyTraitController::EnsureTraitsGenerated() {
    if (!generated) GenerateTraits();
}

bool EnemyTraitController::IsActiveTraitSetReady() {
    if (!generated && generateOnEnable) GenerateTraits();
    return !activeTraits.empty();
}

bool EnemyTraitController::HasTrait(EnemyTrait trait) const {
    return std::find(activeTraits.begin(), activeTraits.end(), trait) != activeTraits.end();
}

bool EnemyTraitController::CanAddTrait(EnemyTrait trait) const {
    if (HasTrait(trait)) return false;
    for (EnemyTrait active : activeTraits)
        if (AreMutuallyExclusive(trait, active)) return false;
    return true;
}

bool EnemyTraitController::AreMutuallyExclusive(EnemyTrait left, EnemyTrait right) {
    return (left == EnemyTrait::Frenzy && right == EnemyTrait::DoubleFaced) ||
           (left == EnemyTrait::DoubleFaced && right == EnemyTrait::Frenzy);
}

// The trait leaves the set before the event goes out, because EnemyTraitVisualSpawner rebuilds its
// visuals from the traits that remain. Removing the last one leaves generated true, so no new set
// is drawn in its place.
bool EnemyTraitController::RemoveRandomActiveTrait() {
    if (!IsActiveTraitSetReady()) return false;
    const int index = eng::GameRandom().Range(0, static_cast<int>(activeTraits.size()));
    const EnemyTrait removed = activeTraits[static_cast<std::size_t>(index)];
    activeTraits.erase(activeTraits.begin() + index);
    if (removed == EnemyTrait::Demon) ClearEnemyDisabledTalismans();
    GameEventBus::Publish(EnemyTraitRemovedEvent(this, removed));
    return true;
}

void EnemyTraitController::ClearActiveTraits() {
    // Has to be read before the set is emptied. The talismans are searched only if a Demon could
    // have disabled one.
    const bool hadDemon = HasTrait(EnemyTrait::Demon);
    activeTraits.clear();
    usedItemCount = 0;
    // Marks the empty set as final, so a late bus message cannot draw new traits for a departing
    // enemy; GenerateTraits still can.
    generated = true;
    if (hadDemon) ClearEnemyDisabledTalismans();
}

// Picks evenly among the unlocked talismans and does not look at whether one is already disabled.
// HandleReloadStarted clears the earlier disables first.
void EnemyTraitController::DisableRandomUnlockedTalisman() {
    std::vector<Talisman*> unlocked;
    for (Talisman* talisman : eng::FindAll<Talisman>())
        if (talisman->IsUnlocked()) unlocked.push_back(talisman);
    if (unlocked.empty()) return;
    unlocked[static_cast<std::size_t>(eng::GameRandom().Range(0, static_cast<int>(unlocked.size())))]->DisableByEnemy();
}

void EnemyTraitController::ClearEnemyDisabledTalismans() {
    for (Talisman* talisman : eng::FindAll<Talisman>())
        if (talisman->IsEnemyDisabled()) talisman->ClearEnemyDisable();
}

// ---------------------------------------------------------------------------------------------
// Bus handlers

void EnemyTraitController::HandleReloadStarted(const ReloadStartedEvent&) {
    ClearEnemyDisabledTalismans();
    if (IsActiveTraitSetReady() && HasTrait(EnemyTrait::Demon)) DisableRandomUnlockedTalisman();
}

void EnemyTraitController::HandleReloadCompleted(const ReloadCompletedEvent&) {
    if (!IsActiveTraitSetReady() || !HasTrait(EnemyTrait::Regeneration)) return;
    if (ITraitRunState* runState = eng::FindFirst<ITraitRunState>()) runState->HealCharacter(GameCharacter::Enemy, 1);
}

// Applies to the enemy's own shots, at the player or at itself, and only to blanks. A chance of 0
// never turns a shell live.
void EnemyTraitController::HandleShotGunShellFired(ShotGunShellFiredModifier& request) {
    if (!IsActiveTraitSetReady() || !HasTrait(EnemyTrait::Magician)) return;
    if (request.FireContext != ShotGunFireEffectContext::EnemyShootsPlayer &&
        request.FireContext != ShotGunFireEffectContext::EnemyShootsEnemy)
        return;
    if (request.ShellKind != ShotGunShellKind::Blank) return;
    // The shotgun has already counted the shell as a blank; only the fired kind changes.
    if (eng::GameRandom().Value() < magicianLiveShellChance) request.ShellKind = ShotGunShellKind::Live;
}

// Hits without damage stay without damage. Frenzy adds 1 only when the enemy fires, whereas
// DoubleFaced doubles whatever hits the player, in any fire context. A hit of 2 becomes 3 with
// Frenzy or 4 with DoubleFaced; the draw never gives both, so the two do not stack.
void EnemyTraitController::HandleShotGunHit(ShotGunHitModifier& request) {
    if (!IsActiveTraitSetReady() || request.Damage < 1) return;
    if (request.Target != GameCharacter::Player) return;
    if (request.FireContext == ShotGunFireEffectContext::EnemyShootsPlayer && HasTrait(EnemyTrait::Frenzy)) request.Damage += 1;
    if (HasTrait(EnemyTrait::DoubleFaced)) request.Damage *= 2;
}

void EnemyTraitController::HandleShotGunHitApplied(const ShotGunHitAppliedEvent& event) {
    if (event.Damage < 1 || !IsActiveTraitSetReady()) return;
    if (event.FireContext != ShotGunFireEffectContext::EnemyShootsPlayer || event.Target != GameCharacter::Player) return;
    ITraitRunState* runState = eng::FindFirst<ITraitRunState>();
    if (!runState) return;
    // One gold per hit, however high the damage.
    if (HasTrait(EnemyTrait::Thief)) runState->TrySpendPlayerGold(1);
    // The enemy suffers what the player took.
    if (HasTrait(EnemyTrait::Frenzy)) runState->DamageCharacter(GameCharacter::Enemy, event.Damage);
}

void EnemyTraitController::HandleUsableItemUse(UsableItemUseRequest& request) {
    // Combined with the incoming value, so a use already refused stays refused. Counts 0, 1 and 2
    // pass; the fourth use is denied.
    if (IsActiveTraitSetReady() && HasTrait(EnemyTrait::Greedy))
        request.CanUse = request.CanUse && usedItemCount < GreedyItemUseLimit;
}

// Counts completed uses rather than requests, so asking whether an item can be used costs nothing.
void EnemyTraitController::HandleUsableItemUsed(const UsableItemUsedEvent&) {
    if (IsActiveTraitSetReady() && HasTrait(EnemyTrait::Greedy)) ++usedItemCount;
}

void EnemyTraitController::HandleRoguelikeRewardSelectionCount(RoguelikeRewardSelectionCountModifier& request) {
    // Counts below 2 rise to 2, a count of 2 stays, and 3 or more is left alone.
    if (IsActiveTraitSetReady() && HasTrait(EnemyTrait::DoubleFaced) && request.SelectionCount < 3) request.SelectionCount = 2;
}
