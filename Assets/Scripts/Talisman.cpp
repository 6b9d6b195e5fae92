/*
 * Decides when a charm works and what it does. Healing and revival both ask IsEffectActive first,
 * so a locked or disabled charm changes neither.
 */
#include "Talisman.h"

#include "core/Random.h"

// Only a real change lifts the enemy's disable; repeating the current value keeps it.
void Talisman::SetUnlocked(bool value) {
    if (unlocked == value) return;
    unlocked = value;
    disabledByEnemy = false;
}

// Ignored while locked.
void Talisman::DisableByEnemy() {
    if (unlocked) disabledByEnemy = true;
}

void Talisman::ClearEnemyDisable() { disabledByEnemy = false; }

int Talisman::ModifyHealingAmount(GameCharacter character, int amount) const {
    if (!IsEffectActive() || amount <= 0 || character != GameCharacter::Player ||
        effect != TalismanEffect::FiftyPercentExtraHealing || extraHealingAmount <= 0)
        return amount;
    // An amount of 2 becomes 3 when the roll is below the chance.
    return eng::GameRandom().Value() < extraHealingChance ? amount + extraHealingAmount : amount;
}

// Health is zeroed even on failure.
bool Talisman::TryReviveCharacter(GameCharacter character, int& health) {
    health = 0;
    if (!IsEffectActive() || character != GameCharacter::Player || effect != TalismanEffect::RevivePlayerOnce ||
        revivalConsumed)
        return false;
    revivalConsumed = true;
    health = revivalHealth;
    return true;
}
