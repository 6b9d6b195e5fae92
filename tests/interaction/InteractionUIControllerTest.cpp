/*
 * Drives InteractionUIController from both sides: events on GameEventBus (focus, loaded state,
 * gold, purchase) and direct calls for showing actions and hover texts. After each push the tests
 * read back which parts are active, what the labels say and whether the buttons are interactable.
 * No frame is stepped anywhere here, so a refresh has to be finished by the time the publish or
 * the call returns. Most tests build the panel from the GameContent template; one builds a smaller
 * panel by hand to reach the path where missing buttons are cloned.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "EventLog.h"
#include "data/GameContent.h"
#include "run/GameGlobalManager.h"
#include "interaction/InspectableItem.h"
#include "interaction/InteractionUIController.h"
#include "shotgun/ShotGunState.h"
#include "interaction/UIButtonHoverOutline.h"
#include "items/UsableItem.h"
#include "core/Engine.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace {

using Strings = std::vector<std::string>;

// The panel as the table scene makes it, and what it shows.
class InteractionUIControllerTest : public EngineTest {
protected:
    // Returns the component on the instantiated copy, not the one on the template, so a test can
    // change or destroy it freely.
    InteractionUIController* CreatePanel() {
        return eng::Instantiate(*GameContent::CreateInteractionPanelTemplate())->GetComponent<InteractionUIController>();
    }
    // The buttons and groups shown, in the panel's order.
    static Strings Shown(const InteractionUIController& ui) {
        Strings shown;
        // The expected vectors in the tests must follow the order of this list. An unset reference
        // is skipped before its active flag is read, so a missing part counts as not shown.
        for (const eng::Ref<eng::GameObject>* part : {&ui.loadButton, &ui.useButton, &ui.purchaseButton, &ui.shootSelection})
            if (*part && (*part)->ActiveSelf()) shown.push_back((*part)->GetName());
        return shown;
    }
    // Passing true takes in inactive children, which lets a test read the label of a button that
    // is hidden. The button must have a text somewhere below it, since the result is used without
    // a null check.
    static std::string Label(const eng::GameObject& button) {
        return button.GetComponentInChildren<eng::Text>(true)->GetText();
    }
    static bool Interactable(const eng::GameObject& button) { return button.GetComponent<eng::Button>()->Interactable(); }
    // Invokes the click event directly, without a pointer and without looking at the shown or
    // interactable state. The cloning test depends on this: it clicks buttons while nothing is
    // focused.
    static void Click(const eng::GameObject& button) { button.GetComponent<eng::Button>()->onClick.Invoke(); }

    // The picker's order: the focus event first, then the buttons.
    static void Focus(InteractionUIController& ui, eng::Object* target, bool showActions = true) {
        // The target travels as a plain eng::Object. The tests pass a game object, an item
        // component and a transform, and the panel has to resolve each kind.
        GameEventBus::Publish(FocusStateChangedEvent(true, target));
        ui.SetFocusActionsVisible(showActions);
    }
    static void Unfocus(InteractionUIController& ui) {
        GameEventBus::Publish(FocusStateChangedEvent(false, nullptr));
        ui.SetFocusActionsVisible(false);
    }

    // The fields are written after the component was added to an active object, so they hold their
    // values only once AddComponent has returned. The purchased flag is set directly, without
    // going through MarkPurchased.
    static UsableItem* MakeItem(const std::string& name, int price, bool purchased) {
        eng::GameObject* go = eng::CreateGameObject(name);
        auto* item = go->AddComponent<UsableItem>();
        item->price = price;
        item->purchased = purchased;
        return item;
    }
    // A run state with five anchored inventory slots.
    static GameGlobalManager* CreateRunState(int gold) {
        eng::GameObject* go = eng::CreateGameObject("RunState");
        // Kept inactive while the fields are filled, so the manager first becomes active with its
        // gold and its slots already in place.
        go->SetActive(false);
        auto* runState = go->AddComponent<GameGlobalManager>();
        runState->initialPlayerGold = gold;
        runState->playerItemSlots.resize(5);
        for (PlayerItemSlot& slot : runState->playerItemSlots) slot.itemAnchor = &eng::CreateGameObject("Slot")->GetTransform();
        go->SetActive(true);
        return runState;
    }
};

}  // namespace

TEST_F(InteractionUIControllerTest, ThePanelFindsItsPartsByNameAndStartsWithEverythingHidden) {
    InteractionUIController* ui = CreatePanel();
    eng::GameObject& root = ui->GetGameObject();
    EXPECT_EQ(ui->itemName.Get(), root.FindChild("ItemName")->GetComponent<eng::Text>());
    EXPECT_EQ(ui->itemDescription.Get(), root.FindChild("ItemDescription")->GetComponent<eng::Text>());
    EXPECT_EQ(ui->loadButton.Get(), root.FindChild("LoadBtn"));
    // Existence is checked first because the equalities below would also hold if the reference and
    // the lookup were both null.
    for (const char* name : {"UseBtn", "PurchaseBtn", "ShootSelection", "ShootPlayerBtn", "ShootEnemyBtn"})
        EXPECT_NE(root.FindChild(name), nullptr) << name;
    EXPECT_EQ(ui->useButton.Get(), root.FindChild("UseBtn"));  // found, not cloned
    EXPECT_EQ(ui->purchaseButton.Get(), root.FindChild("PurchaseBtn"));
    EXPECT_EQ(ui->shootSelection.Get(), root.FindChild("ShootSelection"));
    EXPECT_EQ(ui->shootPlayerButton.Get(), root.FindChild("ShootPlayerBtn"));
    EXPECT_EQ(ui->shootEnemyButton.Get(), root.FindChild("ShootEnemyBtn"));
    // Five is load, use, purchase and the two shoot buttons. A clone made although the template
    // already has its own button would raise the count.
    EXPECT_EQ(root.GetComponentsInChildren<eng::Button>(true).size(), 5u);

    EXPECT_TRUE(Shown(*ui).empty());
    EXPECT_FALSE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->itemDescription->GetGameObject().ActiveSelf());
    EXPECT_EQ(Label(*ui->loadButton), "装弹");
    EXPECT_EQ(Label(*ui->shootPlayerButton), "朝自己开枪");
    EXPECT_EQ(Label(*ui->shootEnemyButton), "朝敌人开枪");
    // Every button has its outline, off until the pointer comes.
    for (eng::Button* button : root.GetComponentsInChildren<eng::Button>(true)) {
        EXPECT_NE(button->GetComponent<UIButtonHoverOutline>(), nullptr) << button->GetName();
        EXPECT_FALSE(button->GetComponent<eng::Outline>()->IsEnabled()) << button->GetName();
    }
}

TEST_F(InteractionUIControllerTest, WithOnlyALoadButtonTheUseAndPurchaseButtonsAreCopiedBesideIt) {
    // Authored as a template, so the copies are made while the panel itself is being copied.
    eng::GameObject* original = eng::CreateTemplate("Panel");
    eng::GameObject* actions = eng::CreateGameObject("Actions", &original->GetTransform());
    eng::GameObject* reload = eng::CreateGameObject("Reload", &actions->GetTransform());
    reload->AddComponent<eng::RectTransform>();
    reload->AddComponent<eng::Image>();
    reload->AddComponent<eng::Button>();
    eng::CreateGameObject("Caption", &reload->GetTransform())->AddComponent<eng::Text>()->SetText("装弹");
    // Only the load button is assigned, and it is called "Reload", so looking for "LoadBtn" by
    // name would find nothing here. The template has no use or purchase button at all, which
    // forces the cloning path.
    original->AddComponent<InteractionUIController>()->loadButton = reload;
    auto* ui = eng::Instantiate(*original)->GetComponent<InteractionUIController>();
    eng::GameObject* load = ui->loadButton.Get();
    // The reference set on the template must have been redirected to the button inside the new
    // copy. If it still pointed at the template's button, the clones would land in the template.
    ASSERT_NE(load, reload);
    // The load button plus its two clones make three children. The next check confirms that the
    // template itself gained none.
    EXPECT_EQ(load->GetTransform().GetParent()->ChildCount(), 3);
    EXPECT_TRUE(original->FindChild("UseBtn") == nullptr);

    ASSERT_TRUE(ui->useButton);
    ASSERT_TRUE(ui->purchaseButton);
    EXPECT_EQ(ui->useButton->GetName(), "UseBtn");
    EXPECT_EQ(ui->purchaseButton->GetName(), "PurchaseBtn");
    EXPECT_EQ(ui->useButton->GetTransform().GetParent(), load->GetTransform().GetParent());
    EXPECT_EQ(ui->purchaseButton->GetTransform().GetParent(), load->GetTransform().GetParent());
    // The copies' labels are set ("Use", "Buy 0"), and the first refresh gives the use button its
    // state right away: without an item it cannot be used.
    EXPECT_EQ(Label(*ui->useButton), "到达使用上限");
    EXPECT_EQ(Label(*ui->purchaseButton), "Buy 0");
    // Relabelling the clones must leave the caption of their source alone.
    EXPECT_EQ(Label(*load), "装弹");
    EXPECT_NE(ui->useButton->GetComponent<UIButtonHoverOutline>(), nullptr);

    // The copies are wired to their own requests.
    EventLog events;
    Click(*ui->useButton);
    Click(*ui->purchaseButton);
    Click(*load);
    // The log must match the click order with one event per click. A clone that kept the listener
    // of its source would show up here as an additional or wrong reload event.
    EXPECT_EQ(events.Types(),
              (Strings{"UseFocusedItemButtonClickedEvent", "PurchaseFocusedItemButtonClickedEvent", "ReloadButtonClickedEvent"}));
}

TEST_F(InteractionUIControllerTest, TheShotGunOffersLoadWhenEmptyAndShootWhenLoaded) {
    eng::GameObject* gun = eng::CreateGameObject("ShotGun");
    auto* state = gun->AddComponent<ShotGunState>();
    InteractionUIController* ui = CreatePanel();
    // The test never assigns the reference: the gun exists before the panel, and the panel finds
    // its state by itself.
    EXPECT_EQ(ui->shotGunState.Get(), state);

    Focus(*ui, gun);
    EXPECT_EQ(Shown(*ui), (Strings{"LoadBtn"}));
    // A change of the loaded state hides the actions until the next focus.
    GameEventBus::Publish(ShotGunLoadedStateChangedEvent(state, true, 2, 1));
    EXPECT_TRUE(Shown(*ui).empty());
    Unfocus(*ui);
    Focus(*ui, gun);
    // No shell was put into the gun. Only the published event said it was loaded, so the panel
    // must go by what the event reported.
    EXPECT_EQ(Shown(*ui), (Strings{"ShootSelection"}));

    // Another shotgun's news is not ours.
    auto* other = eng::CreateGameObject("Prop")->AddComponent<ShotGunState>();
    // If the panel accepted this event, the shoot choice would disappear, just as the load button
    // did after the first one.
    GameEventBus::Publish(ShotGunLoadedStateChangedEvent(other, false));
    EXPECT_EQ(Shown(*ui), (Strings{"ShootSelection"}));

    EventLog events;
    Click(*ui->shootPlayerButton);
    Click(*ui->shootEnemyButton);
    EXPECT_EQ(events.Types(), (Strings{"ShootPlayerButtonClickedEvent", "ShootEnemyButtonClickedEvent"}));

    // A focused object without actions (the telephone) hides them all.
    Unfocus(*ui);
    Focus(*ui, eng::CreateGameObject("Phone"), false);
    EXPECT_TRUE(Shown(*ui).empty());
}

TEST_F(InteractionUIControllerTest, ThePurchaseButtonTellsWhyItCannotBuy) {
    UsableItem* item = MakeItem("Potion", 5, false);
    InteractionUIController* ui = CreatePanel();
    Focus(*ui, item);
    // Without a run state the price shows and nothing can be bought.
    EXPECT_EQ(Shown(*ui), (Strings{"PurchaseBtn"}));
    EXPECT_EQ(Label(*ui->purchaseButton), "Buy 5");
    EXPECT_FALSE(Interactable(*ui->purchaseButton));

    GameGlobalManager* runState = CreateRunState(3);
    // The run state appeared after the item was focused, so the actions are shown again to make
    // the panel evaluate the purchase anew. With 3 gold against a price of 5 the label gives the
    // reason instead of the price.
    ui->SetFocusActionsVisible(true);
    EXPECT_EQ(Label(*ui->purchaseButton), "金币不够");
    EXPECT_FALSE(Interactable(*ui->purchaseButton));

    // 3 + 2 = 5 equals the price, so having exactly enough gold must count as enough.
    runState->AddPlayerGold(2);  // the gold event refreshes the button
    EXPECT_EQ(Label(*ui->purchaseButton), "Buy 5");
    EXPECT_TRUE(Interactable(*ui->purchaseButton));

    for (PlayerItemSlot& slot : runState->playerItemSlots) slot.SetCurrentItem(MakeItem("Owned", 1, true));
    // One more coin is added only to trigger the refresh. With 6 gold against a price of 5, the
    // five filled slots are the only thing left that can block the purchase.
    runState->AddPlayerGold(1);
    EXPECT_EQ(Label(*ui->purchaseButton), "道具栏已满");
    EXPECT_FALSE(Interactable(*ui->purchaseButton));
    EXPECT_EQ(Shown(*ui), (Strings{"PurchaseBtn"}));
}

TEST_F(InteractionUIControllerTest, AVetoedUseLeavesTheUseButtonShownButOff) {
    UsableItem* item = MakeItem("Potion", 1, true);
    InteractionUIController* ui = CreatePanel();
    Focus(*ui, item);
    EXPECT_EQ(Shown(*ui), (Strings{"UseBtn"}));
    EXPECT_EQ(Label(*ui->useButton), "使用");
    EXPECT_TRUE(Interactable(*ui->useButton));

    // The handler takes the request by non-const reference, so its answer travels back to whoever
    // published it. The subscription is held in a local so that it lasts until the end of the
    // test.
    EventSubscription veto = GameEventBus::Subscribe<UsableItemUseRequest>([](UsableItemUseRequest& request) {
        request.CanUse = false;
    });
    // The button was enabled before the veto existed, so the panel has to ask again on this call
    // instead of keeping its earlier answer.
    ui->SetFocusActionsVisible(true);
    EXPECT_EQ(Shown(*ui), (Strings{"UseBtn"}));
    EXPECT_EQ(Label(*ui->useButton), "到达使用上限");
    EXPECT_FALSE(Interactable(*ui->useButton));
}

TEST_F(InteractionUIControllerTest, UsingHidesTheActionsAndBuyingRefreshesThem) {
    UsableItem* item = MakeItem("Potion", 1, false);
    CreateRunState(3);
    InteractionUIController* ui = CreatePanel();
    // The shop answers a purchase request by buying the focused item.
    EventSubscription shop = GameEventBus::Subscribe<PurchaseFocusedItemButtonClickedEvent>(
        [item](const PurchaseFocusedItemButtonClickedEvent&) { item->MarkPurchased(); });
    Focus(*ui, item);
    EXPECT_EQ(Shown(*ui), (Strings{"PurchaseBtn"}));
    Click(*ui->purchaseButton);
    // The purchase is made by the handler above while the click is still running, so the panel
    // must notice the changed item without a new focus event.
    EXPECT_EQ(Shown(*ui), (Strings{"UseBtn"}));

    EventLog events;
    Click(*ui->useButton);
    EXPECT_EQ(events.Types(), (Strings{"UseFocusedItemButtonClickedEvent"}));
    EXPECT_TRUE(Shown(*ui).empty());
    // No unfocus event was sent: using the item makes the panel forget it on its own.
    EXPECT_EQ(ui->FocusedUsableItem(), nullptr);
}

TEST_F(InteractionUIControllerTest, TheItemOfAFocusTargetIsFoundOnItsObjectOrAbove) {
    UsableItem* item = MakeItem("Potion", 1, true);
    auto* info = item->GetGameObject().AddComponent<InspectableItem>();
    info->displayName = "药水";
    info->itemDescription = "恢复1点生命值";
    // The child carries neither a usable nor an inspectable item, so both have to be found by
    // walking up through its parents.
    eng::GameObject* model = eng::CreateGameObject("Model", &item->GetTransform());
    InteractionUIController* ui = CreatePanel();
    Focus(*ui, &model->GetTransform());  // a transform below the item
    EXPECT_EQ(ui->FocusedUsableItem(), item);
    EXPECT_EQ(ui->itemName->GetText(), "药水");
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->itemDescription->GetText(), "恢复1点生命值");
    EXPECT_TRUE(ui->itemDescription->GetGameObject().ActiveSelf());

    // While the focused item's texts show, hovering changes nothing.
    ui->ShowHoveredItem("Other", nullptr, "other text");
    ui->HideHoveredItem();
    EXPECT_EQ(ui->itemName->GetText(), "药水");
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());

    Unfocus(*ui);
    EXPECT_FALSE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->itemDescription->GetGameObject().ActiveSelf());
    EXPECT_EQ(ui->FocusedUsableItem(), nullptr);
}

TEST_F(InteractionUIControllerTest, HoverTextsShowWhatTheyHaveAndALateHideIsIgnored) {
    InteractionUIController* ui = CreatePanel();
    eng::GameObject* a = eng::CreateGameObject("A");
    eng::GameObject* b = eng::CreateGameObject("B");
    ui->ShowHoveredItem("茶杯", a, "一只旧茶杯");
    // The second hover has no description, so the text left by the first one must be hidden and
    // not remain under the new name.
    ui->ShowHoveredItem("猎枪", b);
    EXPECT_EQ(ui->itemName->GetText(), "猎枪");
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_FALSE(ui->itemDescription->GetGameObject().ActiveSelf());  // no description: hidden
    // The hide names its hover target. The current one is b, so a request for a must change
    // nothing; a hide without a target, as further down, clears whatever hover is showing.
    ui->HideHoveredItem(a);  // late, for the earlier hover
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());
    ui->HideHoveredItem(b);
    EXPECT_FALSE(ui->itemName->GetGameObject().ActiveSelf());

    // The two labels are decided separately: a name of spaces counts as empty, yet the description
    // still appears.
    ui->ShowHoveredItem("  ", a, "说明");  // a blank name stays hidden
    EXPECT_FALSE(ui->itemName->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ui->itemDescription->GetGameObject().ActiveSelf());
    ui->HideHoveredItem();
    EXPECT_FALSE(ui->itemDescription->GetGameObject().ActiveSelf());

    // A focus target without an inspectable item leaves the labels free for hovers.
    Focus(*ui, eng::CreateGameObject("Crate"), false);
    ui->ShowHoveredItem("箱子", a);
    EXPECT_TRUE(ui->itemName->GetGameObject().ActiveSelf());
}

TEST_F(InteractionUIControllerTest, DestroyingThePanelDisconnectsItsButtons) {
    InteractionUIController* ui = CreatePanel();
    std::vector<eng::Button*> buttons = ui->GetGameObject().GetComponentsInChildren<eng::Button>(true);
    for (eng::Button* button : buttons) EXPECT_EQ(button->onClick.ListenerCount(), 1) << button->GetName();
    // Only the component is destroyed, so the button objects outlive it and their listener counts
    // can still be read. A listener left behind would call into a destroyed panel.
    engine.DestroyImmediate(ui);
    for (eng::Button* button : buttons) EXPECT_EQ(button->onClick.ListenerCount(), 0) << button->GetName();
}
