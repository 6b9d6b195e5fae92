/*
 * Drives the texts and buttons that accompany hovering and focusing an item. Hover and focus share
 * the name and description labels, and while an inspectable item is focused, hover changes are
 * ignored. A focus event records the focused usable item; SetFocusActionsVisible reads that record
 * together with the shotgun's loaded state to choose the buttons, so the event has to be handled
 * before the buttons are made visible. Clicks do no game work here: they are published on the
 * event bus, and the buttons are then hidden or refreshed where needed.
 */
#include "interaction/InteractionUIController.h"

#include "run/GameGlobalManager.h"
#include "interaction/InspectableItem.h"
#include "shotgun/ShotGunState.h"
#include "interaction/UIButtonHoverOutline.h"
#include "items/UsableItem.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Text.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

// The component of that class on the focus target's object, else on its nearest ancestor.
template <class T>
T* FindOnFocusTarget(eng::Object* target) {
    // The focus event may name the wanted component itself; the cast catches that before any
    // search from its object.
    if (auto* own = dynamic_cast<T*>(target)) return own;
    const eng::Transform* transform = eng::TransformOf(target);
    return transform ? transform->GetGameObject().GetComponentInParent<T>(true) : nullptr;
}

// A label shows only when it has something to say.
void ShowLabel(eng::Text* label, const std::string& text) {
    if (!label) return;
    label->SetText(text);
    label->GetGameObject().SetActive(!eng::IsNullOrWhiteSpace(text));
}

void HideLabel(eng::Text* label) {
    if (label) label->GetGameObject().SetActive(false);
}

void Show(eng::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetButtonLabel(eng::GameObject& button, const std::string& label) {
    if (auto* text = button.GetComponentInChildren<eng::Text>(true)) text->SetText(label);
}

void SetButtonInteractable(eng::GameObject& button, bool interactable) {
    if (auto* b = button.GetComponent<eng::Button>()) b->SetInteractable(interactable);
}

}  // namespace

void InteractionUIController::Awake() {
    // References come first: ConnectButtons reads the button fields at the moment it runs, so a
    // button found or cloned later would get no listener.
    ResolveReferences();
    ConnectButtons(true);
    for (eng::Button* button : GetGameObject().GetComponentsInChildren<eng::Button>(true))
        if (!button->GetComponent<UIButtonHoverOutline>()) button->GetGameObject().AddComponent<UIButtonHoverOutline>();
    if (!shotGunState) shotGunState = eng::FindFirst<ShotGunState>();
    shotGunLoaded = shotGunState && shotGunState->IsLoaded();
    HideHoveredItem();
    HideFocusedItemTexts();
    SetFocusActionsVisible(false);
}

void InteractionUIController::ResolveReferences() {
    eng::GameObject& root = GetGameObject();
    // An authored reference wins. The search by name fills empty fields, and a child that isn't
    // found leaves the field null, which Show and HideLabel accept.
    auto text = [&root](eng::Ref<eng::Text>& field, const char* name) {
        if (field) return;
        if (eng::GameObject* found = root.FindChild(name)) field = found->GetComponent<eng::Text>();
    };
    auto object = [&root](eng::Ref<eng::GameObject>& field, const char* name) {
        if (!field) field = root.FindChild(name);
    };
    text(itemName, "ItemName");
    text(itemDescription, "ItemDescription");
    object(useButton, "UseBtn");
    object(purchaseButton, "PurchaseBtn");
    object(shootSelection, "ShootSelection");
    object(shootPlayerButton, "ShootPlayerBtn");
    object(shootEnemyButton, "ShootEnemyBtn");
    // Cloning is the last resort, when neither the authored reference nor the name search gave a
    // button. The price of 0 is a placeholder that RefreshPurchaseButton overwrites.
    if (!useButton && loadButton) useButton = CloneLoadButton("UseBtn", ClonedUseButtonLabel);
    if (!purchaseButton && loadButton) purchaseButton = CloneLoadButton("PurchaseBtn", eng::Format(purchaseButtonLabelFormat, 0));
}

eng::GameObject* InteractionUIController::CloneLoadButton(const char* name, const std::string& label) {
    eng::GameObject* clone = eng::Instantiate(*loadButton, loadButton->GetTransform().GetParent());
    clone->SetName(name);
    SetButtonLabel(*clone, label);
    return clone;
}

void InteractionUIController::ConnectButtons(bool connect) {
    using Self = InteractionUIController;
    // One table serves connecting and disconnecting, so a listener is removed with the same object
    // and handler pair it was added with.
    const std::pair<eng::GameObject*, void (Self::*)()> handlers[] = {
        {loadButton.Get(), &Self::HandleLoadButtonClicked},
        {shootPlayerButton.Get(), &Self::HandleShootPlayerButtonClicked},
        {shootEnemyButton.Get(), &Self::HandleShootEnemyButtonClicked},
        {useButton.Get(), &Self::HandleUseButtonClicked},
        {purchaseButton.Get(), &Self::HandlePurchaseButtonClicked},
    };
    for (const auto& [object, handler] : handlers) {
        eng::Button* button = object ? object->GetComponent<eng::Button>() : nullptr;
        if (!button) continue;
        if (connect) {
            button->onClick.AddListener(this, handler);
        } else {
            button->onClick.RemoveListener(this, handler);
        }
    }
}

void InteractionUIController::OnEnable() {
    using Self = InteractionUIController;
    shotGunLoadedStateChangedSubscription = GameEventBus::Subscribe(this, &Self::HandleShotGunLoadedStateChanged);
    focusStateChangedSubscription = GameEventBus::Subscribe(this, &Self::HandleFocusStateChanged);
    playerGoldChangedSubscription = GameEventBus::Subscribe(this, &Self::HandlePlayerGoldChanged);
}

void InteractionUIController::OnDisable() {
    shotGunLoadedStateChangedSubscription.Dispose();
    focusStateChangedSubscription.Dispose();
    playerGoldChangedSubscription.Dispose();
}

// Button listeners last from Awake to destruction, while the bus subscriptions come and go with
// OnEnable and OnDisable.
void InteractionUIController::OnDestroy() { ConnectButtons(false); }

// ---------------------------------------------------------------------------------------------
// Texts

void InteractionUIController::ShowHoveredItem(const std::string& displayName, eng::Object* owner,
                                              const std::string& description) {
    if (focusedInfoOwner || !itemName) return;
    hoverOwner = owner;
    ShowLabel(itemName.Get(), displayName);
    ShowLabel(itemDescription.Get(), description);
}

void InteractionUIController::HideHoveredItem(eng::Object* owner) {
    if (focusedInfoOwner) return;
    // A late hide must not wipe a newer hover: after A and then B were shown, hiding A does
    // nothing. A null owner hides whatever is shown.
    if (owner && owner != hoverOwner.Get()) return;
    hoverOwner = nullptr;
    HideLabel(itemName.Get());
    HideLabel(itemDescription.Get());
}

void InteractionUIController::ShowFocusedItemTexts(InspectableItem* item) {
    hoverOwner = nullptr;
    focusedInfoOwner = item;
    // A focus target without an inspectable item leaves focusedInfoOwner null, so hover texts may
    // appear again during that focus.
    if (!item) {
        HideLabel(itemName.Get());
        HideLabel(itemDescription.Get());
        return;
    }
    ShowLabel(itemName.Get(), item->displayName);
    ShowLabel(itemDescription.Get(), item->itemDescription);
}

void InteractionUIController::HideFocusedItemTexts() {
    focusedInfoOwner = nullptr;
    HideLabel(itemName.Get());
    HideLabel(itemDescription.Get());
}

void InteractionUIController::HandleFocusStateChanged(const FocusStateChangedEvent& e) {
    if (!e.Focused) {
        focusedUsableItem = nullptr;
        HideFocusedItemTexts();
        return;
    }
    focusedUsableItem = FindOnFocusTarget<UsableItem>(e.FocusTarget.Get());
    ShowFocusedItemTexts(FindOnFocusTarget<InspectableItem>(e.FocusTarget.Get()));
}

// ---------------------------------------------------------------------------------------------
// Buttons

void InteractionUIController::SetFocusActionsVisible(bool visible) {
    // With an item focused, only its purchase and use buttons can show. Without one, the loaded
    // state decides: unloaded shows the load button, loaded shows the shoot selection. Passing
    // false makes item null, which hides all of them and also resets the purchase and use buttons
    // to their disabled state.
    focusActionsVisible = visible;
    UsableItem* item = visible ? focusedUsableItem.Get() : nullptr;
    Show(loadButton.Get(), visible && !item && !shotGunLoaded);
    if (purchaseButton) {
        Show(purchaseButton.Get(), item && item->CanPurchase());
        RefreshPurchaseButton(item);
    }
    if (useButton) {
        Show(useButton.Get(), item && item->CanUse());
        RefreshUseButton(item);
    }
    Show(shootSelection.Get(), visible && !item && shotGunLoaded);
}

// The caller must have checked purchaseButton, which is dereferenced at the end. A null item gives
// the label for price 0 and a disabled button.
void InteractionUIController::RefreshPurchaseButton(UsableItem* item) {
    std::string label = eng::Format(purchaseButtonLabelFormat, item ? item->Price() : 0);
    bool interactable = false;
    if (GameGlobalManager* runState = item ? eng::FindFirst<GameGlobalManager>() : nullptr) {
        PlayerItemSlot* freeSlot = nullptr;
        // Gold equal to the price is enough: with a price of 5, 4 gold shows the insufficient
        // label, while 5 goes on to the slot check.
        if (runState->PlayerGold() < item->Price()) {
            label = insufficientGoldPurchaseLabel;
        } else if (runState->TryFindFreePlayerItemSlot(freeSlot)) {
            // The run state has the last word; if it refuses here, the button is disabled but
            // still shows the price.
            interactable = runState->CanPurchaseUsableItem(item);
        } else {
            label = inventoryFullPurchaseLabel;
        }
    }
    SetButtonLabel(*purchaseButton, label);
    SetButtonInteractable(*purchaseButton, interactable);
}

// Other rules (an enemy trait, for one) may veto the use through the request.
void InteractionUIController::RefreshUseButton(UsableItem* item) {
    bool canUse = false;
    if (item && item->CanUse()) {
        UsableItemUseRequest request(item);
        GameEventBus::Publish(request);
        // The verdict is read as soon as Publish returns, so a veto counts only if its handler
        // sets it during that call.
        canUse = request.CanUse;
    }
    SetButtonLabel(*useButton, canUse ? useButtonLabel : useLimitReachedLabel);
    SetButtonInteractable(*useButton, canUse);
}

void InteractionUIController::HandleShotGunLoadedStateChanged(const ShotGunLoadedStateChangedEvent& e) {
    // Events from another shotgun are ignored; with no known shotgun, every event is accepted.
    if (shotGunState && !(e.ShotGunState == shotGunState)) return;
    shotGunLoaded = e.IsLoaded;
    // Hides the buttons chosen for the old state; the next call with true picks by the new one.
    SetFocusActionsVisible(false);
}

void InteractionUIController::HandleLoadButtonClicked() { GameEventBus::Publish(ReloadButtonClickedEvent{}); }

void InteractionUIController::HandleShootPlayerButtonClicked() { GameEventBus::Publish(ShootPlayerButtonClickedEvent{}); }

void InteractionUIController::HandleShootEnemyButtonClicked() { GameEventBus::Publish(ShootEnemyButtonClickedEvent{}); }

void InteractionUIController::HandleUseButtonClicked() {
    GameEventBus::Publish(UseFocusedItemButtonClickedEvent{});
    // Cleared after publishing, so the item is still recorded while the event goes out, and a
    // later show won't offer it again without a new focus event.
    focusedUsableItem = nullptr;
    SetFocusActionsVisible(false);
}

void InteractionUIController::HandlePurchaseButtonClicked() {
    GameEventBus::Publish(PurchaseFocusedItemButtonClickedEvent{});
    // Repeats the current visibility to recompute the buttons, since a purchase can change what
    // the item allows, the gold and the free slots.
    SetFocusActionsVisible(focusActionsVisible);
}
