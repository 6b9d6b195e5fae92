#pragma once
// What a usable item asks of the run state: to be bought, to apply its effects and to free its
// inventory slot. Items find the run state through this face, so they never see the rest of it.
#include "bus/GameCharacter.h"

class UsableItem;

class IItemRunState {
public:
    virtual ~IItemRunState() = default;

    // Checks the item, then a free slot, then the gold; moves the bought item into the slot.
    virtual bool TryPurchaseUsableItem(UsableItem* item) = 0;
    virtual void ReleasePlayerItemSlot(const UsableItem* item) = 0;

    virtual void HealCharacter(GameCharacter character, int amount) = 0;
    virtual void AddPlayerNextShotDamageBonus(int bonus) = 0;
    virtual void AddNextShotDamageBonus(int bonus) = 0;
    virtual void AddPlayerNextShotBurst(int shotCount) = 0;
    virtual void SkipNextEnemyTurnAfterPlayerShootsEnemy() = 0;
};
