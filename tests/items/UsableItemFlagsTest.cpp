/*
 * Exercises a freshly added UsableItem with no table or run state behind it, checking that effects
 * combine and are tested as a bit mask and that purchase gates use.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "items/UsableItem.h"

using Effect = UsableItem::ItemEffect;

namespace {
class UsableItemFlagsTest : public EngineTest {};
}  // namespace

TEST_F(UsableItemFlagsTest, EffectsCombineAsBitFlags) {
    auto* item = eng::CreateGameObject("Pill")->AddComponent<UsableItem>();
    EXPECT_TRUE(item->HasEffect(Effect::HealPlayer));  // the default
    item->effects = Effect::RevealCurrentShotGunShell | Effect::InvertCurrentShotGunShell | Effect::NextPlayerShotBurst;
    // The three flags share no bit, so their sum equals their OR, 328.
    EXPECT_EQ(static_cast<int>(item->effects), 8 + 64 + 256);
    EXPECT_TRUE(item->HasEffect(Effect::InvertCurrentShotGunShell));
    EXPECT_TRUE(item->HasEffect(Effect::NextPlayerShotBurst));
    EXPECT_FALSE(item->HasEffect(Effect::HealPlayer));
    EXPECT_FALSE(item->HasEffect(Effect::EjectCurrentShotGunShell));
    EXPECT_FALSE(item->HasEffect(Effect::None));
    EXPECT_TRUE(UsableItem::HasFlag(item->effects, Effect::RevealCurrentShotGunShell | Effect::NextPlayerShotBurst));
    // One of the two requested bits is set and the answer is still false: HasFlag wants the whole
    // mask, not an overlap.
    EXPECT_FALSE(UsableItem::HasFlag(item->effects, Effect::RevealCurrentShotGunShell | Effect::HealPlayer));
}

TEST_F(UsableItemFlagsTest, AnItemIsForSaleUntilBoughtAndUsableOnlyOnceBought) {
    auto* item = eng::CreateGameObject("Pill")->AddComponent<UsableItem>();
    EXPECT_TRUE(item->CanPurchase());
    EXPECT_FALSE(item->CanUse());
    item->MarkPurchased();
    EXPECT_TRUE(item->IsPurchased());
    EXPECT_FALSE(item->CanPurchase());
    EXPECT_TRUE(item->CanUse());
    // Being bought is not enough: a disabled component refuses use.
    item->SetEnabled(false);
    EXPECT_FALSE(item->CanUse());
}
