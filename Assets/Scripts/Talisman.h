#pragma once
#include <cstdint>

#include "GameEvents.h"
#include "core/GameObject.h"

// A passive charm on the table, one per level. The run state unlocks and shows it level by level;
// while active it adds healing or saves the player from death once; an enemy trait can disable it.
// The reload hints, the hover texts and the locked and unlocked looks come with the items work.
class Talisman : public eng::ComponentBase<Talisman> {
public:
    enum class TalismanEffect : std::int32_t {
        RevealRandomFutureShellOnReload = 0,
        FiftyPercentExtraHealing = 1,
        RevivePlayerOnce = 2,
        DescribeRandomNonBlankShell = 3,
    };

    TalismanEffect effect = TalismanEffect::RevealRandomFutureShellOnReload;
    bool unlocked = false;  // initial state; the run state sets it per level
    float extraHealingChance = 0.5f;
    int extraHealingAmount = 1;
    int revivalHealth = 1;

    bool IsUnlocked() const { return unlocked; }
    bool IsEnemyDisabled() const { return disabledByEnemy; }
    bool IsEffectActive() const { return unlocked && !disabledByEnemy; }
    // Whether the charm is shown; its renderers and colliders follow this once it has them.
    bool IsDisplayVisible() const { return displayVisible; }

    void SetUnlocked(bool value);
    void SetDisplayVisible(bool visible) { displayVisible = visible; }
    void DisableByEnemy();
    void ClearEnemyDisable();

    // Healing of the player may gain extraHealingAmount with extraHealingChance; the enemy's never.
    int ModifyHealingAmount(GameCharacter character, int amount) const;
    // Saves the player once: true with the health to survive with.
    bool TryReviveCharacter(GameCharacter character, int& health);

private:
    bool disabledByEnemy = false;
    bool revivalConsumed = false;
    bool displayVisible = true;
};
