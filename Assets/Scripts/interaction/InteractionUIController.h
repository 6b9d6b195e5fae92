#pragma once
#include <string>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"

class InspectableItem;
class ShotGunState;
class UsableItem;
namespace eng {
class Text;
}

// The overlay of pointing and focusing: the name and description of the hovered or focused item,
// and the buttons offered while something is focused (load or shoot for the shotgun, purchase or
// use for an item). The buttons only publish requests; the flow, the shop and the items act.
class InteractionUIController : public eng::ComponentBase<InteractionUIController> {
public:
    // Authored references; all but the load button are looked up by child name when empty.
    eng::Ref<eng::Text> itemName;                // "ItemName"
    eng::Ref<eng::Text> itemDescription;         // "ItemDescription"
    eng::Ref<eng::GameObject> loadButton;        // no lookup: it must be authored
    eng::Ref<eng::GameObject> useButton;         // "UseBtn", else a copy of the load button
    eng::Ref<eng::GameObject> purchaseButton;    // "PurchaseBtn", else a copy of the load button
    eng::Ref<eng::GameObject> shootSelection;    // "ShootSelection", the group of the two below
    eng::Ref<eng::GameObject> shootPlayerButton;  // "ShootPlayerBtn"
    eng::Ref<eng::GameObject> shootEnemyButton;   // "ShootEnemyBtn"
    eng::Ref<ShotGunState> shotGunState;         // the first in the scene when empty

    // Authored texts.
    std::string purchaseButtonLabelFormat = "Buy {0}";  // {0}: the price
    std::string insufficientGoldPurchaseLabel = "金币不够";
    std::string inventoryFullPurchaseLabel = "道具栏已满";
    std::string useButtonLabel = "使用";
    std::string useLimitReachedLabel = "到达使用上限";

    static constexpr const char* ClonedUseButtonLabel = "Use";

    // Ignored while a focused item's texts are shown.
    void ShowHoveredItem(const std::string& displayName, eng::Object* owner = nullptr, const std::string& description = {});
    // A hide for an owner other than the one shown is late and ignored.
    void HideHoveredItem(eng::Object* owner = nullptr);
    // Shows the buttons that fit the focused object; false hides them all.
    void SetFocusActionsVisible(bool visible);

    UsableItem* FocusedUsableItem() const { return focusedUsableItem.Get(); }

    void HandleShotGunLoadedStateChanged(const ShotGunLoadedStateChangedEvent& e);
    void HandleFocusStateChanged(const FocusStateChangedEvent& e);
    void HandlePlayerGoldChanged(const PlayerGoldChangedEvent&) { SetFocusActionsVisible(focusActionsVisible); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void ResolveReferences();
    eng::GameObject* CloneLoadButton(const char* name, const std::string& label);
    void ConnectButtons(bool connect);
    void ShowFocusedItemTexts(InspectableItem* item);
    void HideFocusedItemTexts();
    void RefreshPurchaseButton(UsableItem* item);
    void RefreshUseButton(UsableItem* item);

    void HandleLoadButtonClicked();
    void HandleShootPlayerButtonClicked();
    void HandleShootEnemyButtonClicked();
    void HandleUseButtonClicked();
    void HandlePurchaseButtonClicked();

    eng::Ref<eng::Object> hoverOwner;
    eng::Ref<InspectableItem> focusedInfoOwner;
    eng::Ref<UsableItem> focusedUsableItem;
    bool shotGunLoaded = false;
    bool focusActionsVisible = false;

    EventSubscription shotGunLoadedStateChangedSubscription;
    EventSubscription focusStateChangedSubscription;
    EventSubscription playerGoldChangedSubscription;
};
