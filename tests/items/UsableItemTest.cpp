/*
 * Drives a UsableItem through purchase, focus, use and disappearance, and checks what reaches the
 * run state, the shotgun and the event bus. Most tests put an owned item into slot 0, let its
 * focus settle, clear the event log and then publish a button event, so the log holds just what
 * that press set off. Effects land before the publish returns, while the dissolve, the hiding and
 * the reveal notice need frames to pass. Run, gun and log belong to the fixture, so pending
 * bonuses add up within a test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "enemy/EnemyTraitController.h"
#include "EventLog.h"
#include "ItemTestScene.h"
#include "shotgun/ShotGunState.h"
#include "ui/Canvas.h"
#include "ui/Text.h"

namespace {

using Effect = UsableItem::ItemEffect;
using K = ShotGunShellKind;
using Kinds = std::vector<ShotGunShellKind>;
using Types = std::vector<std::string>;

class UsableItemTest : public ItemTest {
protected:
    UsableItemTest() {
        run = CreateTable([](GameGlobalManager& m) { m.initialPlayerGold = 5; });
        gun = eng::CreateGameObject("ShotGun")->AddComponent<ShotGunState>();
        // Live and Blank come first so that a swap changes the next shell. With Healing there are
        // three shells, the count an unused eject must leave.
        gun->LoadShells(Kinds{K::Live, K::Blank, K::Healing});
        Step();
    }

    // An owned item in the first inventory slot, focused and settled.
    UsableItem* Ready(const std::string& name, Effect effects) {
        UsableItem* item = MakeOwnedItem(name, effects);
        run->playerItemSlots[0].SetCurrentItem(item);
        FocusAndSettle(item);
        // Focusing publishes events of its own. They are dropped here so that the exact event
        // lists in the tests start with the button press.
        events.Clear();
        return item;
    }
    // Goes over the bus instead of calling the item, so the focus check is part of what is tested.
    // The effects are already applied when this returns.
    static void PressUse() { GameEventBus::Publish(UseFocusedItemButtonClickedEvent{}); }

    GameGlobalManager* run = nullptr;
    ShotGunState* gun = nullptr;
    EventLog events;
};

}  // namespace

TEST_F(UsableItemTest, EachImmediateEffectGoesThroughTheRunStateOrTheShotgun) {
    // `tune` runs on an item that is already focused, just before the press, so the amounts must
    // be read at the moment of use and not when the item is set up.
    struct Case {
        const char* name;
        Effect effect;
        std::function<void(UsableItem&)> tune;
        std::function<void()> check;
    };
    const std::vector<Case> cases{
        {"Heal", Effect::HealPlayer, [](UsableItem& i) { i.playerHealAmount = 2; },
         [&] { EXPECT_EQ(run->PlayerCurrentHealth(), 3); }},
        {"PlayerDamage", Effect::AddNextPlayerShotDamage, [](UsableItem& i) { i.nextPlayerShotDamageBonus = 2; },
         [&] { EXPECT_EQ(run->PendingPlayerShotDamageBonus(), 2); }},
        {"AnyDamage", Effect::AddNextShotDamage, [](UsableItem&) {}, [&] { EXPECT_EQ(run->PendingNextShotDamageBonus(), 1); }},
        {"Skip", Effect::SkipNextEnemyTurnAfterPlayerShootsEnemy, [](UsableItem&) {},
         [&] { EXPECT_TRUE(run->SkipNextEnemyTurnAfterPlayerShootsEnemyPending()); }},
        {"Burst", Effect::NextPlayerShotBurst, [](UsableItem& i) { i.nextPlayerShotBurstCount = 4; },
         [&] { EXPECT_EQ(run->PendingPlayerNextShotBurstCount(), 4); }},
        {"Swap", Effect::SwapCurrentAndNextShotGunShell, [](UsableItem&) {},
         [&] {
             // Starts as the shell that was next before the swap, so a peek that wrote nothing
             // would fail the comparison.
             K next = K::Live;
             ASSERT_TRUE(gun->TryPeekNextShell(next));
             EXPECT_EQ(next, K::Blank);
         }},
    };
    // The cases share one run and one gun without a reset. That works because each check reads a
    // value the other cases leave alone; a second case for the same bonus would see the sum.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // From 1 health, the Heal case's amount of 2 gives the 3 it expects.
        run->SetCharacterHealth(GameCharacter::Player, 1);
        UsableItem* item = Ready(c.name, c.effect);
        c.tune(*item);
        PressUse();
        c.check();
        EXPECT_TRUE(item->IsConsumed());
        EXPECT_EQ(events.Count("UsableItemUsedEvent"), 1);
        // The item hides on the eleventh frame after the press, so twelve leave one to spare.
        Frame(12);  // dissolved and hidden
        EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    }
}

TEST_F(UsableItemTest, CombinedEffectsApplyInTheirFixedOrderThenTheItemLeaves) {
    run->SetCharacterHealth(GameCharacter::Player, 2);
    UsableItem* item = Ready("Kit", Effect::SwapCurrentAndNextShotGunShell | Effect::AddNextShotDamage | Effect::HealPlayer);
    PressUse();
    // The flags were combined with the swap first, yet the heal is published before it. The shot
    // bonus publishes nothing, so it is checked on the run state below.
    EXPECT_EQ(events.Types(), (Types{"UseFocusedItemButtonClickedEvent", "UsableItemUseRequest", "CharacterHealthChangedEvent",
                                     "SwapCurrentAndNextShotGunShellRequestedEvent", "ShotGunShellsLoadedEvent",
                                     "UsableItemUsedEvent", "FocusedTargetRemovedEvent"}));
    EXPECT_EQ(events.Of("FocusedTargetRemovedEvent"),
              (Types{R"({"type":"FocusedTargetRemovedEvent","FocusTarget":"Kit","TriggerItemConsumedEffects":true})"}));
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 1);
    EXPECT_EQ(run->playerItemSlots[0].CurrentItem(), nullptr) << "the slot is free at once";
    EXPECT_TRUE(item->IsDissolving());
}

TEST_F(UsableItemTest, ConsumptionWaitsForTheDissolveThenAnnouncesARevealAndHides) {
    UsableItem* item = Ready("Lens", Effect::RevealCurrentShotGunShell | Effect::EjectCurrentShotGunShell);
    auto* dissolve = item->GetGameObject().GetComponentInChildren<DissolveAnimator>();
    ASSERT_NE(dissolve, nullptr);
    PressUse();
    EXPECT_TRUE(dissolve->IsPlaying());
    // The flow does the reveal and the eject itself; the item only names itself when it is gone.
    EXPECT_EQ(events.Count("RevealCurrentShotGunShellRequestedEvent"), 0);
    EXPECT_EQ(events.Count("EjectCurrentShotGunShellRequestedEvent"), 0);
    // After ten frames the dissolve is still running; the eleventh ends it, and the notice and the
    // hiding come in that same frame.
    Frame(10);  // the dissolve takes 1.25 s
    EXPECT_EQ(events.Count("RevealCurrentShotGunShellConsumedEvent"), 0);
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    Frame();
    EXPECT_EQ(events.Of("RevealCurrentShotGunShellConsumedEvent"),
              (Types{R"({"type":"RevealCurrentShotGunShellConsumedEvent","Source":"Lens"})"}));
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());
    EXPECT_FALSE(item->IsDissolving());
    // All three loaded shells remain: the eject flag on the item removes none by itself.
    EXPECT_EQ(gun->RemainingShellCount(), 3);
}

TEST_F(UsableItemTest, OnlyTheFocusedItemHearsTheButtons) {
    UsableItem* focused = Ready("Focused", Effect::AddNextShotDamage);
    UsableItem* other = MakeOwnedItem("Other", Effect::AddNextShotDamage);
    // Both items are owned and carry the same effect, so a press that reached both would give a
    // bonus of 2.
    PressUse();
    EXPECT_TRUE(focused->IsConsumed());
    EXPECT_FALSE(other->IsConsumed());
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 1);
    EXPECT_EQ(events.Count("UsableItemUsedEvent"), 1);
}

TEST_F(UsableItemTest, UsingAnUnboughtItemOrBuyingABoughtOneDoesNothing) {
    UsableItem* owned = Ready("Owned", Effect::HealPlayer);
    EXPECT_FALSE(owned->Purchase());
    GameEventBus::Publish(PurchaseFocusedItemButtonClickedEvent{});
    // The button's own event stands alone: no purchase follows it.
    EXPECT_EQ(events.Types(), (Types{"PurchaseFocusedItemButtonClickedEvent"}));
    // Releases the focus and gives the first item time to travel back, so that the presses below
    // concern the second one.
    owned->GetFocusableObject()->SetFocused(false);
    Frame(4);

    UsableItem* forSale = MakeOwnedItem("ForSale", Effect::HealPlayer);
    // The helper hands out bought items, so the flag is cleared by hand before focusing.
    forSale->purchased = false;
    FocusAndSettle(forSale);
    events.Clear();
    PressUse();
    // No UsableItemUseRequest appears: an unbought item is turned away before anyone is asked for
    // permission.
    EXPECT_EQ(events.Types(), (Types{"UseFocusedItemButtonClickedEvent"}));
    EXPECT_FALSE(forSale->IsConsumed());

    // Bought through the focused purchase button.
    GameEventBus::Publish(PurchaseFocusedItemButtonClickedEvent{});
    EXPECT_TRUE(forSale->IsPurchased());
    // One gold of the starting five is spent.
    EXPECT_EQ(run->PlayerGold(), 4);
}

TEST_F(UsableItemTest, ALastingItemCanBeUsedAgainAndNeverLeaves) {
    UsableItem* item = Ready("Charm", Effect::AddNextShotDamage | Effect::RevealCurrentShotGunShell);
    item->consumeOnUse = false;
    // Three presses without a frame between them count separately, 3 times 1.
    for (int i = 0; i < 3; ++i) PressUse();
    // Enough frames for a dissolve to have ended, so the missing removal and reveal events mean
    // that none was started.
    Frame(12);
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 3);
    EXPECT_EQ(events.Count("UsableItemUsedEvent"), 3);
    EXPECT_EQ(events.Count("FocusedTargetRemovedEvent"), 0);
    EXPECT_EQ(events.Count("RevealCurrentShotGunShellConsumedEvent"), 0);
    EXPECT_TRUE(item->CanUse());
    EXPECT_EQ(run->playerItemSlots[0].CurrentItem(), item);
}

TEST_F(UsableItemTest, GreedyRefusesTheFourthUseAndTheItemStaysUsable) {
    auto* enemy = eng::CreateGameObject("Enemy")->AddComponent<EnemyTraitController>();
    enemy->guaranteedTraits = {EnemyTrait::Greedy};
    enemy->GenerateTraits();
    // Three different items use up the allowance, so the count belongs to the enemy's trait and
    // not to a single item.
    for (int i = 0; i < 3; ++i) {
        UsableItem* item = Ready("Pill" + std::to_string(i), Effect::AddNextShotDamage);
        PressUse();
        EXPECT_TRUE(item->IsConsumed());
    }
    UsableItem* fourth = Ready("Pill3", Effect::AddNextShotDamage);
    PressUse();
    // The refusal comes back through the request. The item then stops before any effect, so no use
    // or removal event follows and the slot stays filled.
    EXPECT_EQ(events.Types(), (Types{"UseFocusedItemButtonClickedEvent", "UsableItemUseRequest"}));
    EXPECT_EQ(events.Of("UsableItemUseRequest"), (Types{R"({"type":"UsableItemUseRequest","Item":"Pill3","CanUse":false})"}));
    EXPECT_FALSE(fourth->IsConsumed());
    EXPECT_TRUE(fourth->CanUse());
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 3);
    EXPECT_EQ(run->playerItemSlots[0].CurrentItem(), fourth);

    // The next enemy has no such trait: the same item works.
    enemy->ClearActiveTraits();
    // The item is still focused from before, so a second press is enough.
    PressUse();
    EXPECT_TRUE(fourth->IsConsumed());
}

TEST_F(UsableItemTest, WithoutARunStateNothingHappensAndItIsReported) {
    UsableItem* item = Ready("Pill", Effect::HealPlayer);
    eng::Destroy(&run->GetGameObject());
    // The step completes the destruction. `run` points at a dead object from here on and must not
    // be read.
    Step();
    events.Clear();
    PressUse();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Cannot use item because no GameGlobalManager exists in the scene."));
    EXPECT_FALSE(item->IsConsumed());
    // An owned item would be refused for being owned; unbought, the call gets as far as looking
    // for the run state.
    item->purchased = false;
    EXPECT_FALSE(item->Purchase());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Cannot purchase item because no GameGlobalManager exists in the scene."));
}

TEST_F(UsableItemTest, AFocusedItemTurnsOnceTheTravelIsOverAndKeepsTurningWhileItDissolves) {
    UsableItem* item = MakeOwnedItem("Spinner", Effect::HealPlayer);
    FocusableObject* focus = item->GetFocusableObject();
    EXPECT_TRUE(focus->ShowFocusActions());
    focus->SetFocused(true);
    // The travel takes four frames: three are not enough to start the turning.
    Frame(3);
    EXPECT_FALSE(item->IsRotatingForFocus());
    Frame();  // arrived: the first turn is added in the same frame
    EXPECT_TRUE(item->IsRotatingForFocus());
    // One full turn takes 1.2 s, which is 300 degrees per second, times the length of one frame.
    const float step = Dt * 360.0f / 1.2f;
    EXPECT_NEAR(eng::QuatAngle(focus->FocusedRotationOffset(), eng::AngleAxis(step, eng::VecUp)), 0.0f, 0.05f);
    Frame();
    EXPECT_NEAR(eng::QuatAngle(focus->FocusedRotationOffset(), eng::AngleAxis(2 * step, eng::VecUp)), 0.0f, 0.05f);
    // The offset is multiplied on the right of the focused rotation, so the item turns about its
    // own up axis, even when the focused pose is tilted.
    EXPECT_NEAR(eng::QuatAngle(item->GetTransform().Rotation(), focus->FocusedRotation() * eng::AngleAxis(2 * step, eng::VecUp)),
                0.0f, 0.05f);

    PressUse();  // the picker lets go without unfocusing: it turns on while it dissolves
    Frame();
    EXPECT_TRUE(item->IsRotatingForFocus());
    // With the frame above this makes eleven since the press: the dissolve is over and the offset
    // is back at identity.
    Frame(10);
    EXPECT_FALSE(item->IsRotatingForFocus());
    EXPECT_NEAR(eng::QuatAngle(focus->FocusedRotationOffset(), eng::QuatIdentity), 0.0f, 0.05f);
}

TEST_F(UsableItemTest, ThePriceLabelShowsOnlyWhileTheItemStandsUnboughtAndUnfocused) {
    eng::GameObject* root = eng::CreateGameObject("Priced");
    // Held inactive until label, format and price are set, because the text is expected as soon as
    // the object is activated, with no frame in between.
    root->SetActive(false);
    UsableItem* item = BuildItem(root, Effect::HealPlayer, 2);
    eng::GameObject* labelObject = eng::CreateGameObject("Label", &root->GetTransform());
    labelObject->AddComponent<eng::Canvas>()->renderMode = eng::CanvasRenderMode::WorldSpace;
    auto* label = labelObject->AddComponent<eng::Text>();
    item->priceText = label;
    item->priceTextFormat = "{0} 金";
    root->SetActive(true);
    EXPECT_EQ(label->GetText(), "2 金");
    EXPECT_TRUE(label->IsEnabled());

    FocusAndSettle(item);
    EXPECT_FALSE(label->IsEnabled());
    // A new travel while focused stops the turning; the label stays hidden.
    item->GetFocusableObject()->SetFocused(true);
    Frame();
    EXPECT_FALSE(item->IsRotatingForFocus());
    EXPECT_FALSE(label->IsEnabled());
    Frame(4);
    item->GetFocusableObject()->SetFocused(false);
    // One frame is enough for the label to return; it does not need the four frames a travel to
    // the focus takes.
    Frame();
    EXPECT_TRUE(label->IsEnabled());

    item->MarkPurchased();
    // Buying hides the label at once, without waiting for a frame.
    EXPECT_FALSE(label->IsEnabled());
}
