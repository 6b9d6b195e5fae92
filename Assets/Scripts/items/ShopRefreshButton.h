#pragma once
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "interaction/InspectableItem.h"
#include "interaction/InteractionCapabilities.h"
#include "core/GameObject.h"

class GameGlobalManager;
namespace eng {
class MeshRenderer;
class Text;
}  // namespace eng

// The button on the table that asks for a new shop selection; it shows the price in force.
class ShopRefreshButton : public eng::ComponentBase<ShopRefreshButton>, public IHoverableTarget, public IInteractableTarget {
public:
    // Authored settings.
    std::string displayName = "Refresh Shop";
    int goldCost = 1;  // at least 0
    eng::Ref<eng::Text> priceText;
    bool ensureCollider = true;
    eng::Ref<InspectableItem> highlightTarget;  // the one on the same object when empty

    // IHoverableTarget
    std::string DisplayName() const override { return displayName; }
    eng::Object* Owner() override { return this; }
    bool CanHover() const override { return IsEnabled(); }
    void SetHovered(bool hovered) override;

    // IInteractableTarget
    bool CanInteract() const override { return IsEnabled(); }
    void Interact() override;

    // The run state's effective price for goldCost; without a run state, goldCost (at least 0).
    int GetDisplayedGoldCost();
    void RefreshPriceText();

    void HandleShopRefreshPriceChanged(const ShopRefreshPriceChangedEvent&) { RefreshPriceText(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void EnsureClickCollider();

    std::vector<eng::Ref<eng::MeshRenderer>> renderers;
    eng::Ref<GameGlobalManager> runState;
    EventSubscription shopRefreshPriceChangedSubscription;
};
