#pragma once
// What the enemy's traits do to the run state: heal or hurt a character and take the player's
// gold. Traits find the run state through this face, so they never see the rest of it.
#include "bus/GameCharacter.h"

class ITraitRunState {
public:
    virtual ~ITraitRunState() = default;

    virtual void HealCharacter(GameCharacter character, int amount) = 0;
    virtual void DamageCharacter(GameCharacter character, int damage) = 0;
    virtual bool TrySpendPlayerGold(int amount) = 0;
};
