/*
 * Checks the item and talisman catalogues twice over: first the templates as data, then the
 * objects placed from them in a running table scene. CreateTable hands the manager to a callback
 * where the catalogue fills in its shop or its level talismans, and a Step follows before the
 * results are read. From there one test takes an item from the shelf through purchase and use, and
 * another wins a level to unlock a talisman. Both also fail on any logged warning.
 */
#include <gtest/gtest.h>

#include <set>

#include "EventLog.h"
#include "interaction/InspectableItem.h"
#include "ItemTestScene.h"
#include "shotgun/ShotGunState.h"
#include "items/Talisman.h"
#include "items/TalismanCatalog.h"
#include "items/UsableItemCatalog.h"
#include "physics/BoxCollider.h"
#include "ui/Text.h"

namespace {

using Effect = UsableItem::ItemEffect;

// Accepts a text as soon as one byte lies outside ASCII, as every byte of a Chinese character in
// UTF-8 does. It cannot tell Chinese from other scripts: an accented letter would pass too.
bool HasChinese(const std::string& text) {
    // The loop variable must be unsigned: where plain char is signed, no byte would ever reach
    // 0x80.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

class CatalogTest : public ItemTest {};

}  // namespace

TEST_F(CatalogTest, TheShopSellsEveryEffectWithChineseTextsAndAPrice) {
    const std::vector<UsableItem*> items = UsableItemCatalog::CreateTemplates();
    std::set<std::string> names;
    int seen = 0;
    for (UsableItem* item : items) {
        SCOPED_TRACE(item->GetGameObject().GetName());
        EXPECT_TRUE(item->GetGameObject().IsTemplate());
        const auto* inspectable = item->GetComponent<InspectableItem>();
        ASSERT_NE(inspectable, nullptr);
        EXPECT_TRUE(HasChinese(inspectable->ItemName()));
        EXPECT_TRUE(HasChinese(inspectable->ItemDescription()));
        EXPECT_TRUE(names.insert(inspectable->ItemName()).second) << "names are distinct";
        EXPECT_GE(item->Price(), 1);
        EXPECT_NE(item->GetComponent<FocusableObject>(), nullptr);
        EXPECT_NE(item->GetGameObject().GetComponentInChildren<DissolveAnimator>(true), nullptr);
        EXPECT_TRUE(item->priceText);
        // Effects are bit flags, so the union over all items shows what the shop covers, even when
        // one item carries several.
        seen |= static_cast<int>(item->effects);
    }
    const Effect wanted[] = {Effect::HealPlayer, Effect::AddNextPlayerShotDamage, Effect::AddNextShotDamage,
                             Effect::RevealCurrentShotGunShell, Effect::SwapCurrentAndNextShotGunShell,
                             Effect::SkipNextEnemyTurnAfterPlayerShootsEnemy, Effect::InvertCurrentShotGunShell,
                             Effect::EjectCurrentShotGunShell, Effect::NextPlayerShotBurst};
    for (Effect effect : wanted) EXPECT_TRUE(UsableItem::HasFlag(static_cast<Effect>(seen), effect)) << static_cast<int>(effect);
}

TEST_F(CatalogTest, ACatalogueItemIsStockedBoughtUsedAndGoneWithoutAWarning) {
    const std::vector<UsableItem*> items = UsableItemCatalog::CreateTemplates();
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) {
        UsableItemCatalog::ConfigureShop(m, items);
        m.initialPlayerGold = 10;
    });
    auto* gun = eng::CreateGameObject("ShotGun")->AddComponent<ShotGunState>();
    // Two shells are loaded so that an effect on the current shell, or on the current and the
    // next, has something to work on whichever item is stocked.
    gun->LoadShells(std::vector<ShotGunShellKind>{ShotGunShellKind::Live, ShotGunShellKind::Blank});
    Step();
    std::set<std::string> stocked;
    for (const ShopItemSlot& slot : run->shopSlots) {
        ASSERT_NE(slot.CurrentItem(), nullptr);
        stocked.insert(slot.CurrentItem()->GetGameObject().GetName());
    }
    // The set drops repeated names, so its size shows that the shelf holds three different items.
    EXPECT_EQ(stocked.size(), 3u);

    UsableItem* item = run->shopSlots[0].CurrentItem();
    eng::Text* label = item->priceText.Get();
    ASSERT_NE(label, nullptr);
    // A label reference still pointing into the template would show the price on an object that is
    // not in the scene.
    EXPECT_TRUE(label->GetTransform().IsChildOf(item->GetTransform())) << "the copy's own label";
    EXPECT_EQ(label->GetText(), std::to_string(item->Price()));
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_NE(item->GetComponent<eng::BoxCollider>(), nullptr) << "clickable from its model";

    // The purchase and use events carry no item; they act on whatever is focused, so the item is
    // focused before each of them.
    FocusAndSettle(item);
    GameEventBus::Publish(PurchaseFocusedItemButtonClickedEvent{});
    ASSERT_TRUE(item->IsPurchased());
    Frame(4);
    FocusAndSettle(item);
    EventLog events;
    GameEventBus::Publish(UseFocusedItemButtonClickedEvent{});
    EXPECT_EQ(events.Count("UsableItemUsedEvent"), 1);
    Frame(12);
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    EXPECT_EQ(item->GetGameObject().FindChild("Model"), nullptr) << "the model dissolved away";
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(CatalogTest, OneTalismanPerLevelUnlocksAsTheLevelsAreWon) {
    const std::vector<eng::GameObject*> templates = TalismanCatalog::CreateTemplates();
    ASSERT_EQ(templates.size(), 5u);
    std::set<std::string> names;
    std::set<Talisman::TalismanEffect> effects;
    for (eng::GameObject* t : templates) {
        const auto* inspectable = t->GetComponent<InspectableItem>();
        ASSERT_NE(inspectable, nullptr);
        EXPECT_TRUE(HasChinese(inspectable->ItemName()));
        EXPECT_TRUE(HasChinese(inspectable->ItemDescription()));
        names.insert(inspectable->ItemName());
        effects.insert(t->GetComponent<Talisman>()->effect);
    }
    EXPECT_EQ(names.size(), 5u);
    // Five talismans share four effects, so one effect appears twice.
    EXPECT_EQ(effects.size(), 4u) << "every effect is met";

    std::vector<eng::Transform*> spots;
    for (int i = 0; i < 5; ++i) spots.push_back(Anchor("Spot" + std::to_string(i), {i * 0.2f, 0.0f, 2.0f}));
    // The last spot is left empty on purpose: the list must still have five entries, the fifth of
    // them unset.
    spots[4] = nullptr;
    GameGlobalManager* run = CreateTable([&](GameGlobalManager& m) { TalismanCatalog::PlaceLevelTalismans(m, templates, spots); });
    Step();
    ASSERT_EQ(run->levelTalismans.size(), 5u);
    EXPECT_FALSE(run->levelTalismans[4]) << "no spot, no talisman";
    // Levels count from 1, so level 1 belongs to spots[0] and templates[0].
    Talisman* first = run->GetTalismanForLevel(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTransform().GetParent(), spots[0]);
    const auto* hover = first->GetComponent<InspectableItem>();
    EXPECT_EQ(hover->ItemName(), "???");
    EXPECT_TRUE(first->IsDisplayVisible());
    EXPECT_FALSE(run->GetTalismanForLevel(2)->IsDisplayVisible());
    // Remembers the material in use before the win, so the unlock can be seen as a change of look.
    const eng::Material* lockedLook = first->GetGameObject().GetComponentInChildren<eng::MeshRenderer>()->SharedMaterial();

    run->CompleteCurrentLevel();
    EXPECT_TRUE(first->IsUnlocked());
    EXPECT_EQ(hover->ItemName(), templates[0]->GetComponent<InspectableItem>()->ItemName());
    EXPECT_NE(first->GetGameObject().GetComponentInChildren<eng::MeshRenderer>()->SharedMaterial(), lockedLook);
    // Winning level 1 unlocks its own talisman and brings the one for level 2 into view.
    EXPECT_TRUE(run->GetTalismanForLevel(2)->IsDisplayVisible());
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}
