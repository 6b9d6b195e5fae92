/*
 * Checks the run state's shop: stocking slots from templates, buying an item, moving it into the
 * inventory, and refreshing or restocking the shop. A test usually configures templates, gold and
 * slots in the CreateTable callback, then steps once before it reads the slots. Purchases and
 * refreshes are judged by slot contents, gold and the recorded events together, and refusals are
 * expected to leave the checked state as it was. The event log is shared by the whole test, so
 * tests clear it just before the action whose events they compare.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "EventLog.h"
#include "ExpectVec.h"
#include "ItemTestScene.h"
#include "RunStateHelpers.h"
#include "core/Random.h"

namespace {

using Effect = UsableItem::ItemEffect;
using Types = std::vector<std::string>;

// Gives the exact text of one removal event. It is compared as a whole string, so the order of the
// fields matters too.
std::string RemovedJson(const std::string& target, bool consumed) {
    return R"({"type":"FocusedTargetRemovedEvent","FocusTarget":")" + target + R"(","TriggerItemConsumedEffects":)" +
           (consumed ? "true" : "false") + "}";
}

class ShopTest : public ItemTest {
protected:
    // Names of the items standing in the shop, "-" for an empty slot.
    std::vector<std::string> Shop(const GameGlobalManager& run) const {
        std::vector<std::string> names;
        for (const ShopItemSlot& slot : run.shopSlots)
            names.push_back(slot.CurrentItem() ? slot.CurrentItem()->GetGameObject().GetName() : "-");
        return names;
    }
    // The configure callbacks capture this list by reference, which is sound because CreateTable
    // runs them before it returns.
    std::vector<eng::Ref<UsableItem>> templates;
    EventLog events;
};

}  // namespace

TEST_F(ShopTest, StockingDrawsDistinctTemplatesInShuffledOrder) {
    for (const char* name : {"Pill", "Lens", "Glove", "Cuffs", "Trigger"}) templates.emplace_back(MakeTemplate(name));
    // After this line and the next the list reads Pill, null, Lens, Pill, Glove, Cuffs, Trigger:
    // seven entries, of which five are distinct and usable.
    templates.insert(templates.begin() + 2, templates[0]);  // listed twice, offered once
    templates.insert(templates.begin() + 1, eng::Ref<UsableItem>());
    // The seed has to be set before the shop is stocked, because the expected order below comes
    // from a second generator started with the same 11. Any extra draw from GameRandom in between
    // would shift the two apart.
    eng::GameRandom().Seed(11);
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) { m.shopItemTemplates = templates; });
    Step();

    // The same descending Fisher-Yates over the distinct templates in list order.
    std::vector<std::string> expected{"Pill", "Lens", "Glove", "Cuffs", "Trigger"};
    eng::Random replay(11);
    replay.Shuffle(expected);
    // Five names are shuffled but there are three slots, so the first three of the shuffled order
    // stand in slots 0, 1 and 2.
    expected.resize(3);
    EXPECT_EQ(Shop(*run), expected);

    // Each stands on its anchor as a new object, at rest there.
    for (std::size_t i = 0; i < 3; ++i) {
        UsableItem* item = run->shopSlots[i].CurrentItem();
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(item->GetGameObject().IsTemplate());
        EXPECT_EQ(item->GetTransform().GetParent(), run->shopSlots[i].ItemAnchor());
        ExpectVecNear(item->GetTransform().Position(), run->shopSlots[i].ItemAnchor()->Position());
        EXPECT_TRUE(item->CanPurchase());
    }
}

TEST_F(ShopTest, FewerTemplatesThanSlotsLeaveTheLastSlotsEmpty) {
    UsableItem* pill = MakeTemplate("Pill");
    // Three entries but two distinct templates: the repeated Pill must not fill the third slot.
    templates = {pill, MakeTemplate("Lens"), pill};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) { m.shopItemTemplates = templates; });
    Step();
    const std::vector<std::string> shop = Shop(*run);
    // Compared as a set, because the shuffle may put either item first; what is fixed is that the
    // filled slots come before the empty one.
    EXPECT_EQ(std::set<std::string>(shop.begin(), shop.begin() + 2), (std::set<std::string>{"Pill", "Lens"}));
    EXPECT_EQ(shop[2], "-");
}

TEST_F(ShopTest, OccupiedSlotsAndSlotsWithoutAnchorsTakeNoCandidate) {
    templates = {MakeTemplate("Pill"), MakeTemplate("Lens")};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        // With slot 0 unusable, the two templates must land in slots 1 and 2. Had slot 0 used one
        // up, slot 2 would stay empty and the check on it would fail.
        m.shopSlots[0].itemAnchor = nullptr;
    });
    Step();
    EXPECT_EQ(Shop(*run)[0], "-");
    UsableItem* kept = run->shopSlots[1].CurrentItem();
    ASSERT_NE(kept, nullptr);
    UsableItem* other = run->shopSlots[2].CurrentItem();
    ASSERT_NE(other, nullptr);
    run->SpawnShopItems();  // nothing is empty: nothing changes
    EXPECT_EQ(run->shopSlots[1].CurrentItem(), kept);
    EXPECT_EQ(run->shopSlots[2].CurrentItem(), other);
}

TEST_F(ShopTest, DefaultSlotListsAreMadeWhenNoneAreAuthored) {
    // No slots are configured here, so the run state makes 3 shop and 5 inventory slots itself.
    // They have no anchors, which is why none counts as free and the shop cannot be refreshed.
    GameGlobalManager* run = CreateRunState();
    EXPECT_EQ(run->shopSlots.size(), 3u);
    EXPECT_EQ(run->playerItemSlots.size(), 5u);
    EXPECT_FALSE(run->HasFreePlayerItemSlot());  // a slot without an anchor is never free
    EXPECT_FALSE(run->CanRefreshShopItems());
}

// The refusals are set up one at a time, so that each has a single cause: first a full inventory
// with enough gold, then an item that is already owned or null, then a free slot with too little
// gold. The purchase at the end meets all the conditions.
TEST_F(ShopTest, APurchaseChecksTheItemThenTheSlotThenTheGold) {
    templates = {MakeTemplate("Pill", Effect::HealPlayer, 2)};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        m.initialPlayerGold = 5;
    });
    Step();
    UsableItem* item = run->shopSlots[0].CurrentItem();
    ASSERT_NE(item, nullptr);
    events.Clear();

    // No free slot: refused before any gold is spent, even with gold enough.
    std::vector<UsableItem*> owned;
    for (int i = 0; i < 5; ++i) {
        owned.push_back(MakeOwnedItem("Owned" + std::to_string(i), Effect::HealPlayer));
        // The items are put straight into the slots without a purchase, so the 5 gold stay
        // untouched and the full inventory is the one obstacle.
        run->playerItemSlots[i].SetCurrentItem(owned.back());
    }
    EXPECT_FALSE(run->CanPurchaseUsableItem(item));
    EXPECT_FALSE(run->TryPurchaseUsableItem(item));
    EXPECT_EQ(run->PlayerGold(), 5);

    // A slot frees up: the second slot is the first free one.
    run->ReleasePlayerItemSlot(owned[1]);
    EXPECT_TRUE(run->CanPurchaseUsableItem(item));
    // Not for sale (already owned): refused without a change.
    EXPECT_FALSE(run->TryPurchaseUsableItem(owned[0]));
    EXPECT_FALSE(run->TryPurchaseUsableItem(nullptr));
    EXPECT_EQ(events.Count("PlayerGoldChangedEvent"), 0);

    // Slot 1 is free by now, so 1 gold against a price of 2 is the sole reason for refusal. The
    // log is cleared afterwards in each of these steps because setting the gold may publish an
    // event too.
    run->SetPlayerGold(1);
    events.Clear();
    EXPECT_FALSE(run->CanPurchaseUsableItem(item));
    EXPECT_FALSE(run->TryPurchaseUsableItem(item));
    EXPECT_EQ(run->PlayerGold(), 1);
    EXPECT_FALSE(item->IsPurchased());

    // Gold equal to the price is enough: 2 - 2 leaves 0.
    run->SetPlayerGold(2);
    events.Clear();
    EXPECT_TRUE(run->TryPurchaseUsableItem(item));
    // Payment is published before the item leaves the shop. The removal carries false for the
    // consumed effects, as a bought item has not been used up.
    EXPECT_EQ(events.Types(), (Types{"PlayerGoldChangedEvent", "FocusedTargetRemovedEvent"}));
    EXPECT_EQ(events.Of("FocusedTargetRemovedEvent"), (Types{RemovedJson("Pill", false)}));
    EXPECT_EQ(run->PlayerGold(), 0);
    EXPECT_TRUE(item->IsPurchased());
    EXPECT_EQ(run->shopSlots[0].CurrentItem(), nullptr);
    EXPECT_EQ(run->playerItemSlots[1].CurrentItem(), item);
}

// The move lasts 0.5 s, which is four frames of 0.125 s, so the item is still on its way after
// three frames and has arrived after the fourth.
TEST_F(ShopTest, ABoughtItemMovesIntoItsSlotAndRestsThere) {
    templates = {MakeTemplate("Pill")};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        m.purchasedItemMoveDuration = 0.5f;
        m.purchasedItemMoveCurve = eng::EaseCurve::Empty();
        // The anchor is scaled and turned so that a wrong parent or pose would show: on arrival
        // the item has local position 0 and local scale 1, and its world rotation matches the
        // anchor's 90 degrees.
        m.playerItemSlots[0].itemAnchor->SetLocalScale(eng::Vec3(2.0f));
        m.playerItemSlots[0].itemAnchor->SetRotation(eng::Euler(0.0f, 90.0f, 0.0f));
    });
    Step();
    UsableItem* item = run->shopSlots[0].CurrentItem();
    FocusableObject* focus = item->GetFocusableObject();
    FocusAndSettle(item);
    ASSERT_TRUE(focus->IsFocused());
    // Bought while it is focused, so focus and the shop's move compete for the same transform; the
    // checks below show that focus gives way.
    ASSERT_TRUE(item->Purchase());

    // The flow's kind of take-over: focus gone, the shop moves it.
    EXPECT_TRUE(focus->IsUnderExternalControl());
    EXPECT_FALSE(focus->IsFocused());
    EXPECT_EQ(run->ActivePurchasedItemMoveCount(), 1);
    Frame(3);
    EXPECT_TRUE(focus->IsUnderExternalControl());
    Frame();
    eng::Transform* anchor = run->playerItemSlots[0].ItemAnchor();
    EXPECT_EQ(item->GetTransform().GetParent(), anchor);
    ExpectVecNear(item->GetTransform().LocalPosition(), eng::Vec3(0.0f));
    ExpectVecNear(item->GetTransform().LocalScale(), eng::Vec3(1.0f));
    EXPECT_NEAR(eng::QuatAngle(item->GetTransform().Rotation(), anchor->Rotation()), 0.0f, 0.05f);
    EXPECT_FALSE(focus->IsUnderExternalControl());
    EXPECT_EQ(run->ActivePurchasedItemMoveCount(), 0);

    // Its resting pose is now the slot: a focus round trip comes back there.
    focus->SetFocused(true);
    // Four frames take the item to the camera and four bring it back. Had the resting pose not
    // been updated on arrival, it would return to its old place in the shop.
    Frame(4);
    focus->SetFocused(false);
    Frame(4);
    ExpectVecNear(item->GetTransform().Position(), anchor->Position());
}

TEST_F(ShopTest, DeactivatingTheRunStateStopsMovesWhereTheyAre) {
    templates = {MakeTemplate("Pill")};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        m.purchasedItemMoveDuration = 0.5f;
    });
    Step();
    UsableItem* item = run->shopSlots[0].CurrentItem();
    FocusAndSettle(item);
    ASSERT_TRUE(item->Purchase());
    Frame(2);
    // Two of the move's four frames have run, 0.25 s of 0.5 s.
    const eng::Vec3 halfway = item->GetTransform().Position();
    run->GetGameObject().SetActive(false);
    // Four more frames would be plenty to finish the move, so an unchanged position shows that it
    // was dropped and not merely delayed. The item is not parented to the slot anchor either, as
    // that belongs to arrival.
    Frame(4);
    ExpectVecNear(item->GetTransform().Position(), halfway);
    EXPECT_NE(item->GetTransform().GetParent(), run->playerItemSlots[0].ItemAnchor());
    EXPECT_EQ(run->ActivePurchasedItemMoveCount(), 0);
}

TEST_F(ShopTest, RefreshingForGoldReplacesTheStockAndTooLittleGoldChangesNothing) {
    templates = {MakeTemplate("Pill"), MakeTemplate("Lens"), MakeTemplate("Glove")};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        m.initialPlayerGold = 1;
    });
    Step();
    // Held as Refs, not raw pointers, because a Ref tests false once its object is destroyed and
    // can still be asked after the refresh.
    std::vector<eng::Ref<UsableItem>> before;
    for (const ShopItemSlot& slot : run->shopSlots) before.emplace_back(slot.CurrentItem());
    events.Clear();

    // The starting gold of 1 pays for exactly one refresh, so the same call further down is
    // refused at 0 gold.
    EXPECT_TRUE(run->TryRefreshShopItemsForGold(1));
    EXPECT_EQ(run->PlayerGold(), 0);
    EXPECT_EQ(events.Count("FocusedTargetRemovedEvent"), 3);
    for (const std::string& removed : events.Of("FocusedTargetRemovedEvent"))
        EXPECT_NE(removed.find(R"("TriggerItemConsumedEffects":false)"), std::string::npos);
    Step();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(before[i]) << "the old stock is destroyed";
        EXPECT_NE(run->shopSlots[i].CurrentItem(), nullptr);
    }

    std::vector<UsableItem*> now;
    for (const ShopItemSlot& slot : run->shopSlots) now.push_back(slot.CurrentItem());
    events.Clear();
    EXPECT_FALSE(run->TryRefreshShopItemsForGold(1));
    // A refused refresh publishes nothing at all, neither a gold change nor a removal.
    EXPECT_TRUE(events.Entries().empty());
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(run->shopSlots[i].CurrentItem(), now[i]);
}

TEST_F(ShopTest, AFreeRefreshLastsTheLevelAndTheRequestFromTheButtonUsesIt) {
    templates = {MakeTemplate("Pill"), MakeTemplate("Lens")};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        m.initialPlayerGold = 0;
    });
    Step();
    UsableItem* first = run->shopSlots[0].CurrentItem();
    // The request goes through the event bus as a click on the button would send it, here without
    // a source. With 0 gold and a price of 1 it is ignored.
    GameEventBus::Publish(ShopRefreshRequestedEvent(nullptr, 1));
    EXPECT_EQ(run->shopSlots[0].CurrentItem(), first) << "no gold, no refresh";

    events.Clear();
    run->EnableFreeShopRefreshForCurrentLevel();
    EXPECT_EQ(events.Of("ShopRefreshPriceChangedEvent"), (Types{R"({"type":"ShopRefreshPriceChangedEvent","GoldCost":0})"}));
    // Three requests in a row, each replacing the item in slot 0, show that the free refresh is
    // not used up by the first one.
    for (int i = 0; i < 3; ++i) {
        UsableItem* standing = run->shopSlots[0].CurrentItem();
        GameEventBus::Publish(ShopRefreshRequestedEvent(nullptr, 1));
        EXPECT_NE(run->shopSlots[0].CurrentItem(), standing);
    }
    EXPECT_EQ(run->PlayerGold(), 0);

    // The next level charges again; a negative price is free all the same.
    run->CompleteCurrentLevel();
    EXPECT_EQ(run->GetEffectiveShopRefreshGoldCost(1), 1);
    // The effective cost never drops below 0, so a price of -2 cannot pay gold out to the player.
    EXPECT_EQ(run->GetEffectiveShopRefreshGoldCost(-2), 0);
    UsableItem* standing = run->shopSlots[0].CurrentItem();
    GameEventBus::Publish(ShopRefreshRequestedEvent(nullptr, -2));
    EXPECT_NE(run->shopSlots[0].CurrentItem(), standing);
}

// The slots have their anchors here but the template list is empty, which is enough for the
// warning and a false result even at a price of 0.
TEST_F(ShopTest, RefreshWithoutSlotsOrTemplatesIsReported) {
    GameGlobalManager* run = CreateTable();
    Step();
    EXPECT_FALSE(run->TryRefreshShopItemsForGold(0));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Cannot refresh shop because shop slots or item prefabs are not configured."));
}

TEST_F(ShopTest, AWonLevelRestocksTheShopAndABoughtItemStaysBought) {
    templates = {MakeTemplate("Pill"), MakeTemplate("Lens"), MakeTemplate("Glove")};
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        m.shopItemTemplates = templates;
        m.initialPlayerGold = 5;
    });
    Step();
    // Slot 1 is bought and slot 0 left unsold, so the restock meets both an emptied slot and a
    // standing item.
    UsableItem* bought = run->shopSlots[1].CurrentItem();
    FocusAndSettle(bought);
    ASSERT_TRUE(bought->Purchase());
    EXPECT_EQ(Shop(*run)[1], "-");
    const eng::Ref<UsableItem> unsold(run->shopSlots[0].CurrentItem());

    // The purchase published a removal event of its own. Without this clear the search below would
    // find that one, and the order check would say nothing about the restock.
    events.Clear();
    run->CompleteCurrentLevel();
    const Types types = events.Types();
    const auto restock = std::find(types.begin(), types.end(), "FocusedTargetRemovedEvent");
    const auto progress = std::find(types.begin(), types.end(), "LevelProgressChangedEvent");
    EXPECT_LT(restock, progress) << "cleared and filled before the level progress is published";
    Step();
    EXPECT_FALSE(unsold);
    // Three templates for three slots, so the template of the bought item has to be on offer again
    // to fill them all.
    for (const ShopItemSlot& slot : run->shopSlots) EXPECT_NE(slot.CurrentItem(), nullptr);
    EXPECT_TRUE(bought->IsPurchased());
    EXPECT_EQ(run->playerItemSlots[0].CurrentItem(), bought);
}
