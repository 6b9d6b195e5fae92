/*
 * Decides one command at a time by a fixed order of priorities. Choose takes a snapshot of the
 * table and passes it down a chain: rewards, the shop, a reload if the shotgun is empty, items
 * that may change the decision, then whom to shoot, with a last chance for items before a shot at
 * the enemy. The first step that wants something ends the chain, so using several items takes
 * several calls. The caller has to report each outcome to Performed, since the commands it records
 * are what stop Choose from repeating itself. Bus events keep the item count and the instant-kill
 * flag up to date between calls.
 */
#include "SmartPlayer.h"

#include <algorithm>

#include "enemy/EnemyTraitController.h"
#include "items/ShopRefreshButton.h"
#include "run/GameGlobalManager.h"
#include "screens/RoguelikeRewardButton.h"
#include "screens/RoguelikeRewardChoiceUIController.h"
#include "core/Engine.h"
#include "core/GameObject.h"

namespace {

using Kind = ShotGunShellKind;

double Chance(const ShellKnowledge::Chances& chances, Kind kind) { return chances[static_cast<std::size_t>(kind)]; }

// A pool of 2 live, 1 electric and 1 blank gives 0.75. The kinds are named here one by one, while
// Damages asks the rules, so a new damaging kind has to be added by hand.
double DamageChance(const ShellKnowledge::Chances& chances) {
    return Chance(chances, Kind::Live) + Chance(chances, Kind::EmpoweredLive) + Chance(chances, Kind::Electric);
}

bool Damages(Kind kind) { return ShotGunShellRules::GetBaseDamage(kind) >= 1; }

}  // namespace

// What the player reads off the table before a decision: the screens, the shell row, the intent
// row, the enemy's trait marks, the shop and the inventory.
struct SmartPlayer::Reading {
    GameGlobalManager* run = nullptr;
    int health = 0, maxHealth = 0, enemyHealth = 0, gold = 0;
    ShellKnowledge::Chances chances{};
    double damageChance = 0.0;
    bool currentKnown = false;
    // Means something only when currentKnown is true; otherwise it keeps this default, which says
    // nothing about the shell.
    Kind current = Kind::Blank;
    bool enemyShootsItselfFirst = false;
    bool selfHitDoubled = false;
    bool enemyHasTraits = false;
};

SmartPlayer::SmartPlayer() {
    usableItemUsedSubscription = GameEventBus::Subscribe<UsableItemUsedEvent>([this](const UsableItemUsedEvent&) { ++usesThisLevel; });
    roguelikeRewardSelectedSubscription = GameEventBus::Subscribe<RoguelikeRewardSelectedEvent>([this](const RoguelikeRewardSelectedEvent& e) {
        if (e.Reward.RewardId == RoguelikeRewardId::NextDamagingShellInstantKill) instantKillPending = true;
    });
    shotGunHitAppliedSubscription = GameEventBus::Subscribe<ShotGunHitAppliedEvent>([this](const ShotGunHitAppliedEvent& e) {
        // A hit on either side uses the reward up, but one that did no damage leaves it pending.
        if (e.Damage >= 1) instantKillPending = false;
    });
    levelProgressChangedSubscription = GameEventBus::Subscribe<LevelProgressChangedEvent>([this](const LevelProgressChangedEvent& e) {
        // Progress events can come within the same level, so the count restarts only when the
        // level number changes.
        if (e.CurrentLevel != level) usesThisLevel = 0;
        level = e.CurrentLevel;
    });
}

PlayCommand SmartPlayer::Command(PlayCommand::Kind kind, const std::string& name) {
    PlayCommand command{kind, 0.0f, name, 0};
    return command;
}

PlayCommand SmartPlayer::Choose() {
    // Has to come before the chances are read, or they would still describe the shell as it was
    // before an inversion.
    shells.Look();
    Reading table;
    table.run = eng::FindFirst<GameGlobalManager>();
    if (table.run) {
        table.health = table.run->PlayerCurrentHealth();
        table.maxHealth = table.run->PlayerMaxHealth();
        table.enemyHealth = table.run->EnemyCurrentHealth();
        table.gold = table.run->PlayerGold();
        const auto& intents = table.run->EnemyTurnIntents();
        const int next = table.run->NextEnemyTurnIntentIndex();
        // The index is checked against both ends of the row; outside it the enemy is taken not to
        // shoot itself first.
        table.enemyShootsItselfFirst =
            next >= 0 && next < static_cast<int>(intents.size()) && intents[static_cast<std::size_t>(next)] == EnemyTurnIntent::ShootSelf;
    }
    if (const EnemyTraitController* enemy = eng::FindFirst<EnemyTraitController>())
        table.selfHitDoubled = enemy->HasTrait(EnemyTrait::DoubleFaced), table.enemyHasTraits = !enemy->ActiveTraits().empty();
    table.chances = shells.CurrentChances();
    table.damageChance = DamageChance(table.chances);
    table.currentKnown = shells.TryKnown(0, table.current);

    // Only a placeholder: the Try methods write to it just when they return true.
    PlayCommand command = Command(PlayCommand::Kind::Reload);
    if (TryReward(table, command)) return command;
    if (TryShop(table, command)) return command;
    if (!shells.IsLoaded()) return Command(PlayCommand::Kind::Reload);
    if (TryUseBeforeDeciding(table, command)) return command;
    // Reveals, inversions and swaps come before this line because they change the chances it rests
    // on. Damage and burst items come after it, once the enemy is the target.
    if (!ShouldShootEnemy(table)) return Command(PlayCommand::Kind::ShootSelf);
    if (TryUseBeforeShootingEnemy(table, command)) return command;
    return Command(PlayCommand::Kind::ShootEnemy);
}

void SmartPlayer::Performed(const PlayCommand& command, const HandsResult& result) {
    const bool turnGoesOn = command.kind == PlayCommand::Kind::Reload || command.kind == PlayCommand::Kind::ShootSelf ||
                            command.kind == PlayCommand::Kind::ShootEnemy;
    if (turnGoesOn && result.Done()) refusedThisTurn.clear();
    // A use the enemy forbade leaves the item where it was: not again this turn either.
    if (!result.Done() || command.kind == PlayCommand::Kind::Use) refusedThisTurn.insert(command.Text());
}

int SmartPlayer::OwnedWith(Effect effect) const {
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    int owned = 0;
    if (run)
        for (const PlayerItemSlot& slot : run->playerItemSlots)
            if (const UsableItem* item = slot.CurrentItem(); item && item->CanUse() && item->HasEffect(effect)) ++owned;
    return owned;
}

bool SmartPlayer::TryUse(Effect effect, PlayCommand& command) {
    const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    if (!run) return false;
    const EnemyTraitController* enemy = eng::FindFirst<EnemyTraitController>();
    // Once the limit is reached against a greedy enemy, no item is offered for the rest of the
    // level, whatever its effect.
    if (enemy && enemy->HasTrait(EnemyTrait::Greedy) && usesThisLevel >= EnemyTraitController::GreedyItemUseLimit) return false;
    for (const PlayerItemSlot& slot : run->playerItemSlots) {
        const UsableItem* item = slot.CurrentItem();
        if (!item || !item->CanUse() || !item->HasEffect(effect)) continue;
        PlayCommand use = Command(PlayCommand::Kind::Use, item->GetGameObject().GetName());
        // The search goes on past a refused item, since a later slot may hold a different one with
        // the same effect.
        if (refusedThisTurn.count(use.Text())) continue;
        command = use;
        return true;
    }
    return false;
}

// The values only rank rewards against each other. At 3 of 5 health the heal scores 10 and comes
// first; at 4 of 5 it scores 6 and loses to the extra maximum health at 7.
int SmartPlayer::RewardValue(RoguelikeRewardId reward, const Reading& table) {
    switch (reward) {
        case RoguelikeRewardId::HealPlayer2: return table.maxHealth - table.health >= 2 ? 10 : 6;
        case RoguelikeRewardId::IncreasePlayerMaxHealth1: return 7;
        case RoguelikeRewardId::RemoveRandomEnemyTrait: return table.enemyHasTraits ? 6 : 0;
        // It kills whoever the next damaging shell hits: worth it against a tough enemy only.
        case RoguelikeRewardId::NextDamagingShellInstantKill: return table.enemyHealth >= 4 ? 4 : 1;
        case RoguelikeRewardId::AddGold4: return 5;
        case RoguelikeRewardId::FreeShopRefreshThisLevel: return 2;
    }
    return 1;
}

// At low health the reward button is pressed; an open panel gets the best reward it offers.
bool SmartPlayer::TryReward(const Reading& table, PlayCommand& command) {
    const RoguelikeRewardChoiceUIController* panel = eng::FindFirst<RoguelikeRewardChoiceUIController>(true);
    if (panel && panel->IsPanelVisible()) {
        const std::vector<RoguelikeRewardInfo>& offered = panel->CurrentRewards();
        // Starting at -1 lets even a reward worth 0 be taken, and a tie keeps the earlier one.
        // Choices are numbered from 1, so 0 means none was found: the panel was empty or each
        // choice had been refused, and it is cancelled.
        int best = 0, bestValue = -1;
        for (std::size_t i = 0; i < offered.size(); ++i) {
            const PlayCommand choose{PlayCommand::Kind::ChooseReward, 0.0f, {}, 0, static_cast<int>(i) + 1};
            const int value = RewardValue(offered[i].RewardId, table);
            if (value > bestValue && !refusedThisTurn.count(choose.Text())) best = static_cast<int>(i) + 1, bestValue = value;
        }
        command = best > 0 ? PlayCommand{PlayCommand::Kind::ChooseReward, 0.0f, {}, 0, best} : Command(PlayCommand::Kind::CancelReward);
        // An open panel ends the chain here, so nothing else is chosen until it closes.
        return true;
    }
    const RoguelikeRewardButton* button = eng::FindFirst<RoguelikeRewardButton>();
    const PlayCommand press = Command(PlayCommand::Kind::RewardButton);
    if (!button || !button->CanInteract() || refusedThisTurn.count(press.Text())) return false;
    // The button's own limits are checked before pressing: with a maximum of 2, the player presses
    // at 2 health but not at 3.
    if (button->requirePlayerHealthAtMostThreshold && table.health > button->requiredPlayerHealthMaximum) return false;
    const std::vector<int>& used = button->UsedLevels();
    if (button->limitOncePerLevel && table.run && std::find(used.begin(), used.end(), table.run->CurrentLevel()) != used.end())
        return false;
    command = press;
    return true;
}

// Worth to this player, 0 for not wanted; the shop is read by the effects each item describes.
int SmartPlayer::BuyValue(const UsableItem& item, const Reading& table) {
    // The first matching effect decides, not the sum or the best. At full health an item that both
    // heals and reveals is worth 6, not 9.
    if (item.HasEffect(Effect::HealPlayer)) return table.health < table.maxHealth ? 10 : 6;
    if (item.HasEffect(Effect::RevealCurrentShotGunShell)) return 9;
    if (item.HasEffect(Effect::SkipNextEnemyTurnAfterPlayerShootsEnemy)) return 8;
    if (item.HasEffect(Effect::NextPlayerShotBurst)) return 7;
    if (item.HasEffect(Effect::AddNextPlayerShotDamage)) return 7;
    if (item.HasEffect(Effect::InvertCurrentShotGunShell)) return 6;
    if (item.HasEffect(Effect::AddNextShotDamage)) return 5;
    if (item.HasEffect(Effect::EjectCurrentShotGunShell)) return 5;
    if (item.HasEffect(Effect::SwapCurrentAndNextShotGunShell)) return 4;
    return 0;
}

bool SmartPlayer::TryShop(const Reading& table, PlayCommand& command) {
    if (!table.run || !table.run->HasFreePlayerItemSlot()) return false;
    const UsableItem* best = nullptr;
    int bestValue = 0;
    bool anyWanted = false;
    for (const ShopItemSlot& slot : table.run->shopSlots) {
        const UsableItem* item = slot.CurrentItem();
        if (!item || !item->CanPurchase()) continue;
        // Each matching item already owned takes 2 off: a reveal worth 9 drops to 5 with two in
        // hand, and a swap worth 4 drops to 0 and is passed over.
        const int value = BuyValue(*item, table) - 2 * OwnedWith(item->effects);
        if (value <= 0) continue;
        // Set before the price is looked at, so a wanted item that costs too much still keeps the
        // shop from being refreshed.
        anyWanted = true;
        const PlayCommand buy = Command(PlayCommand::Kind::Buy, item->GetGameObject().GetName());
        if (item->Price() > table.gold || refusedThisTurn.count(buy.Text())) continue;
        if (value > bestValue) best = item, bestValue = value;
    }
    if (best) {
        command = Command(PlayCommand::Kind::Buy, best->GetGameObject().GetName());
        return true;
    }
    // A shop with nothing worth having is refreshed while there is gold to spend after the price.
    ShopRefreshButton* refresh = eng::FindFirst<ShopRefreshButton>();
    const PlayCommand again = Command(PlayCommand::Kind::RefreshShop);
    // At least 2 gold must be left over: a refresh shown at 3 needs 5.
    if (!anyWanted && refresh && table.gold >= refresh->GetDisplayedGoldCost() + 2 && !refusedThisTurn.count(again.Text())) {
        command = again;
        return true;
    }
    return false;
}

bool SmartPlayer::TryUseBeforeDeciding(const Reading& table, PlayCommand& command) {
    if (table.health < table.maxHealth && TryUse(Effect::HealPlayer, command)) return true;
    const double p = table.damageChance;
    // A reveal is spent only on real doubt. One damaging shell in three (0.33) qualifies, one in
    // four (0.25) does not.
    if (!table.currentKnown && p > 0.25 && p < 0.75 && TryUse(Effect::RevealCurrentShotGunShell, command)) return true;
    // A blank known (or nearly sure) in the chamber becomes a live shot at the enemy.
    const bool blankNow = table.currentKnown ? table.current == Kind::Blank : Chance(table.chances, Kind::Blank) >= 0.75;
    if (blankNow && shells.RemainingCount() > 0 && TryUse(Effect::InvertCurrentShotGunShell, command)) return true;
    // A known good shell right behind an unknown one comes forward.
    Kind next;
    // The order of the tests matters: next is set only once TryKnown has succeeded.
    if (!table.currentKnown && shells.TryKnown(1, next) && Damages(next) && p < 0.6 &&
        TryUse(Effect::SwapCurrentAndNextShotGunShell, command))
        return true;
    // Comes last, so a reveal or a swap is preferred when one can be used. The band is narrower
    // than for a reveal, and more than one shell is required so that the ejection doesn't use up
    // the last.
    if (!table.currentKnown && p >= 0.35 && p <= 0.65 && shells.RemainingCount() > 1 &&
        TryUse(Effect::EjectCurrentShotGunShell, command))
        return true;
    return false;
}

bool SmartPlayer::ShouldShootEnemy(const Reading& table) const {
    // A known shell settles it: a damaging one goes to the enemy, any other to the player, even
    // with an instant kill pending.
    if (table.currentKnown) return Damages(table.current);
    // The next damaging shell kills whoever it hits: it must not be fired at oneself.
    if (instantKillPending) return true;
    // Handing the shotgun over is safer when the enemy means to shoot itself first; shooting
    // oneself is dearer when a hit would cost double or could be the last.
    double threshold = table.enemyShootsItselfFirst ? 0.4 : 0.5;
    // The threshold runs from 0.5 down to 0.3. With one damaging shell in three (0.33) the player
    // normally shoots itself, but at 1 health, with the enemy about to shoot itself, the shot goes
    // to the enemy.
    if (table.selfHitDoubled || table.health <= 1) threshold -= 0.1;
    return table.damageChance >= threshold;
}

bool SmartPlayer::TryUseBeforeShootingEnemy(const Reading& table, PlayCommand& command) {
    const GameGlobalManager& run = *table.run;
    // Two damaging shells in three (0.667) fall just short of sure; three in four pass.
    const bool sure = table.currentKnown ? Damages(table.current) : table.damageChance >= 0.67;
    // An enemy with 1 health needs no extra damage, and a bonus already pending is not stacked.
    // The two kinds of bonus are pending separately, so later calls may add the other one before
    // the same shot.
    if (sure && table.enemyHealth > 1 && run.PendingPlayerShotDamageBonus() == 0 && TryUse(Effect::AddNextPlayerShotDamage, command))
        return true;
    if (sure && table.enemyHealth > 1 && run.PendingNextShotDamageBonus() == 0 && TryUse(Effect::AddNextShotDamage, command))
        return true;
    // Three shells averaging 0.5 damage just reach 1.5. With two left, only those two count and
    // they have to average 0.75.
    if (shells.RemainingCount() >= 2 && shells.ExpectedDamage(3) >= 1.5 && run.PendingPlayerNextShotBurstCount() < 2 &&
        TryUse(Effect::NextPlayerShotBurst, command))
        return true;
    // At 2 health or less the enemy's turn is worth skipping even if it means to shoot itself
    // first.
    const bool enemyTurnHurts = !table.enemyShootsItselfFirst || table.health <= 2;
    // Needs a second shell, so that one is left for the turn gained.
    if (shells.RemainingCount() >= 2 && enemyTurnHurts && !run.SkipNextEnemyTurnAfterPlayerShootsEnemyPending() &&
        TryUse(Effect::SkipNextEnemyTurnAfterPlayerShootsEnemy, command))
        return true;
    return false;
}
