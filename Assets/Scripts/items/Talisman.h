#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "interaction/InspectableItem.h"
#include "core/GameObject.h"

class ShotGunState;
namespace eng {
class Collider;
class Material;
class MeshRenderer;
}  // namespace eng

// A passive charm on the table, one per level. The run state shows it while its level is played
// and unlocks it once the level is won. While active it hints at the shells after each reload,
// adds healing or saves the player from death once; an enemy trait can disable it. Its hover
// texts and its look follow its state.
class Talisman : public eng::ComponentBase<Talisman> {
public:
    enum class TalismanEffect : std::int32_t {
        RevealRandomFutureShellOnReload = 0,
        FiftyPercentExtraHealing = 1,
        RevivePlayerOnce = 2,
        DescribeRandomNonBlankShell = 3,
    };

    // Authored settings.
    TalismanEffect effect = TalismanEffect::RevealRandomFutureShellOnReload;
    eng::Ref<InspectableItem> descriptionTarget;  // the one on the charm or below it when empty
    bool unlocked = false;                        // initial state; the run state sets it per level
    std::string lockedDisplayName = "???";
    std::string lockedDescription = "???\n通过此关解锁。";
    std::string enemyDisabledDescription = "被敌人禁用";
    eng::Ref<eng::Material> lockedMaterial;    // also while disabled
    eng::Ref<eng::Material> unlockedMaterial;  // none: the charm's own materials
    int minimumFutureShellOffset = 1;          // at least 0
    float extraHealingChance = 0.5f;           // 0 to 1
    int extraHealingAmount = 1;                // at least 0
    int revivalHealth = 1;                     // at least 1
    std::string consumedRevivalDescription = "破损的圣经，无法再次触发";
    std::string nonBlankShellDescriptionFormat = "Shell {0} is not blank.";  // {0}: 1-based position
    std::string noNonBlankShellDescription = "No shell can be confirmed as not blank.";

    bool IsUnlocked() const { return unlocked; }
    bool IsEnemyDisabled() const { return disabledByEnemy; }
    bool IsEffectActive() const { return unlocked && !disabledByEnemy; }
    bool IsRevivalConsumed() const { return revivalConsumed; }
    bool IsWaitingForReloadedShells() const { return waitingForReloadedShells; }
    bool IsDisplayVisible() const { return displayVisible; }

    void SetUnlocked(bool value);
    // Hidden, it can be neither seen nor hovered: its renderers and colliders are switched off.
    void SetDisplayVisible(bool visible);
    void DisableByEnemy();
    void ClearEnemyDisable();

    // Healing of the player may gain extraHealingAmount with extraHealingChance; the enemy's never.
    int ModifyHealingAmount(GameCharacter character, int amount) const;
    // The same chance, whoever heals.
    int TryApplyExtraHealing(int amount) const;
    // Saves the player once: true with the health to survive with.
    bool TryReviveCharacter(GameCharacter character, int& health);

    // Hover name and description and the material for the current state.
    void ApplyInspectableInfo();
    // A random position from `start` on that no talisman of this reload took yet and whose kind
    // satisfies `predicate`; -1 when there is none.
    static int GetRandomUnreservedShellIndex(const std::vector<ShotGunShellKind>& kinds, int start,
                                             const std::function<bool(ShotGunShellKind)>& predicate);
    // `base`, then a line break and `extra` when both have text.
    static std::string CombineDescription(const std::string& base, const std::string& extra);

    void HandleReloadStarted(const ReloadStartedEvent&);
    void HandleReloadCompleted(const ReloadCompletedEvent&) { waitingForReloadedShells = false; }
    void HandleShotGunShellsLoaded(const ShotGunShellsLoadedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    struct RecordedRenderer {
        eng::Ref<eng::MeshRenderer> renderer;
        bool enabled = true;
        std::vector<eng::Ref<eng::Material>> materials;
    };
    struct RecordedCollider {
        eng::Ref<eng::Collider> collider;
        bool enabled = true;
    };
    void ApplyMaterial(eng::Material* material);
    void RevealRandomFutureShell(const std::vector<ShotGunShellKind>& kinds);
    void DescribeRandomNonBlankShell(const std::vector<ShotGunShellKind>& kinds);

    bool disabledByEnemy = false;
    bool revivalConsumed = false;
    bool waitingForReloadedShells = false;
    bool displayVisible = true;
    std::string initialDisplayName;
    std::string initialDescription;
    std::vector<RecordedRenderer> recordedRenderers;
    std::vector<RecordedCollider> recordedColliders;

    EventSubscription reloadStartedSubscription;
    EventSubscription reloadCompletedSubscription;
    EventSubscription shotGunShellsLoadedSubscription;
};
