#pragma once
#include <cstdint>
#include <string>

#include "bus/GameEvents.h"
#include "core/GameObject.h"

class DissolveAnimator;
class FocusableObject;
namespace eng {
class Text;
}

// An item on the table: it stands in the shop with a price, waits in an inventory slot once
// bought, and applies its effects when used, normally dissolving away. It is always bought or
// used while focused: every item hears the purchase and use buttons, only the focused one acts.
// While focused it turns about the vertical axis.
class UsableItem : public eng::ComponentBase<UsableItem> {
public:
    // What the item does; any combination.
    enum class ItemEffect : std::int32_t {
        None = 0,
        HealPlayer = 1,
        AddNextPlayerShotDamage = 2,
        AddNextShotDamage = 4,
        RevealCurrentShotGunShell = 8,  // carried out by the flow after the dissolve
        SwapCurrentAndNextShotGunShell = 16,
        SkipNextEnemyTurnAfterPlayerShootsEnemy = 32,
        InvertCurrentShotGunShell = 64,  // by the flow; wins over the reveal
        EjectCurrentShotGunShell = 128,  // by the flow
        NextPlayerShotBurst = 256,
    };
    friend constexpr ItemEffect operator|(ItemEffect a, ItemEffect b) {
        return static_cast<ItemEffect>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
    }
    friend constexpr ItemEffect operator&(ItemEffect a, ItemEffect b) {
        return static_cast<ItemEffect>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
    }
    // Whether every flag of `flag` is in `set` (None is in every set).
    static constexpr bool HasFlag(ItemEffect set, ItemEffect flag) { return (set & flag) == flag; }

    // Authored settings.
    ItemEffect effects = ItemEffect::HealPlayer;
    int playerHealAmount = 1;           // at least 0
    int nextPlayerShotDamageBonus = 1;  // at least 0
    int nextShotDamageBonus = 1;        // at least 0
    int nextPlayerShotBurstCount = 3;   // at least 1
    int price = 1;                      // at least 0
    bool purchased = false;             // owned from the start
    eng::Ref<eng::Text> priceText;      // shown beside the item in the shop
    std::string priceTextFormat = "{0}";  // {0}: the price
    bool consumeOnUse = true;
    eng::Ref<eng::GameObject> rootToDisableOnConsume;  // the own object when empty
    eng::Ref<DissolveAnimator> dissolveAnimator;       // on the item or below it when empty
    float focusedYRotationDuration = 1.2f;             // seconds per full turn while focused, at least 0.01

    bool HasEffect(ItemEffect flag) const { return flag != ItemEffect::None && HasFlag(effects, flag); }
    int Price() const { return price; }
    bool IsPurchased() const { return purchased; }
    bool IsConsumed() const { return consumed; }
    bool IsDissolving() const { return dissolving; }
    bool IsRotatingForFocus() const { return rotatingForFocus; }
    bool CanPurchase() const { return IsEnabled() && !consumed && !purchased; }
    bool CanUse() const { return IsEnabled() && !consumed && purchased; }
    FocusableObject* GetFocusableObject() const { return focusableObject.Get(); }

    // Through the run state, which checks the slot and the gold and moves the item.
    bool Purchase();
    // The run state calls this when a purchase succeeds.
    void MarkPurchased();
    // Applies the effects unless an enemy trait vetoes the use, then dissolves a consumable item.
    void Use();

    void RefreshPriceText();
    void HidePriceText();
    void StartFocusedRotation();
    void StopFocusedRotation();

    void HandleUseFocusedItemButtonClicked(const UseFocusedItemButtonClickedEvent&) { Use(); }
    void HandlePurchaseFocusedItemButtonClicked(const PurchaseFocusedItemButtonClickedEvent&) { Purchase(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool IsFocused() const;
    eng::Routine RunConsumption();

    eng::Ref<FocusableObject> focusableObject;
    bool consumed = false;
    bool dissolving = false;
    bool rotatingForFocus = false;
    float focusedYRotationAngle = 0.0f;

    EventSubscription useFocusedItemButtonClickedSubscription;
    EventSubscription purchaseFocusedItemButtonClickedSubscription;
};
