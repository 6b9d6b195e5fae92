/*
 * Checks how game events block the picker that hovers, focuses and clicks objects under the
 * pointer. Each parameterized case pairs an event that blocks with one that lifts the block, and
 * says what happens to a focus that already exists. The tests publish these on the bus, step
 * frames, and compare the calls the fake gun received. A second fixture looks closer at the shot
 * block and the count of gun moves, which follow rules of their own: a shot block ignores most
 * move ends, and moves can overlap.
 */
#include <gtest/gtest.h>

#include <functional>

#include "InteractionFixture.h"

namespace {

using Lines = std::vector<std::string>;

void Publish(const std::function<void()>& publish) { publish(); }

// Packs an event into a callable so that a table of cases can hold different event types. The
// record is captured by copy, because the callable is run long after the argument is gone.
template <class TEvent>
std::function<void()> Send(TEvent record) {
    return [record] { GameEventBus::Publish(record); };
}

ShotGunMoveCompletedEvent MoveCompleted(ShotGunMovePurpose purpose) { return ShotGunMoveCompletedEvent(nullptr, purpose); }
// The purpose is fixed to the aim move, even where a test completes a move of another purpose: a
// completion counts against open starts without having to match one.
ShotGunMoveStartedEvent MoveStarted() {
    return ShotGunMoveStartedEvent(nullptr, ShotGunMovePurpose::ShootAimMove, eng::Vec3(0.0f), eng::Vec3(0.0f), 0.5f);
}

// What a block does to a focus already there.
enum class FocusOnBlock { SentBack, Dropped, Kept };

// The name becomes the suffix of the generated test name, so it must be unique and made of
// characters gtest accepts there.
struct BlockCase {
    const char* name;
    std::function<void()> block;
    std::function<void()> unblock;
    FocusOnBlock focus;
};

class BlockingTest : public InteractionTest, public ::testing::WithParamInterface<BlockCase> {
protected:
    // The gun can be hovered, focused and clicked, so whichever reaction slips through a block
    // leaves a line in the trace.
    BlockingTest() {
        gun = Prop("Gun", {0.0f, 0.0f, 5.0f});
        Give<FakeHoverable>(gun);
        gunFocus = Give<FakeFocusable>(gun);
        Give<FakeClickable>(gun);
    }
    // The fakes' calls only, without the records.
    Lines Calls() {
        // Taking the trace also empties it, so each call reports what happened since the last one,
        // and the bus records in between are dropped.
        Lines calls;
        for (std::string& line : trace.Take())
            if (line.rfind("Gun.", 0) == 0) calls.push_back(std::move(line));
        return calls;
    }

    eng::GameObject* gun;
    FakeFocusable* gunFocus;
};

}  // namespace

TEST_P(BlockingTest, ABlockClearsTheHoverAndStopsPickingUntilItIsLifted) {
    const BlockCase& c = GetParam();
    CreatePicker();
    PointAt(gun);
    Step();
    EXPECT_EQ(Calls(), (Lines{"Gun.SetHovered(true)"}));

    Publish(c.block);
    EXPECT_EQ(Calls(), (Lines{"Gun.SetHovered(false)"}));  // at once, without grace
    Step(3);
    // Frames and a press during the block must both leave the gun untouched.
    Click();
    EXPECT_TRUE(Calls().empty());

    Publish(c.unblock);
    Step();
    EXPECT_EQ(Calls(), (Lines{"Gun.SetHovered(true)"}));
}

TEST_P(BlockingTest, ABlockEndsAFocusAsItsFlowNeeds) {
    const BlockCase& c = GetParam();
    auto* picker = CreatePicker();
    PointAt(gun);
    Step();
    Click();
    ASSERT_EQ(picker->CurrentFocus(), gunFocus);
    // Discards the hover and focus lines so that the next take starts with the block itself.
    trace.Take();

    Publish(c.block);
    Lines lines = trace.Take();
    lines.erase(lines.begin());  // the block's own record
    const Lines ended{R"(FocusStateChangedEvent{"Focused":false,"FocusTarget":"Gun"})", R"(ObjectFocusEndedEvent{"FocusTarget":"Gun"})"};
    // SentBack tells the gun to unfocus and announces the end; Dropped announces it without
    // telling the gun, whose own flag stays true; Kept changes nothing.
    switch (c.focus) {
        case FocusOnBlock::SentBack:
            EXPECT_EQ(lines, (Lines{"Gun.SetFocused(false)", ended[0], ended[1]}));
            break;
        case FocusOnBlock::Dropped:  // the shot flow moves the gun itself
            EXPECT_EQ(lines, ended);
            EXPECT_TRUE(gunFocus->isFocused);
            break;
        case FocusOnBlock::Kept:
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(picker->CurrentFocus(), gunFocus);
            break;
    }
    // While blocked a press never leaves the focus.
    PointAtNothing();
    Click();
    EXPECT_TRUE(Calls().empty());
}

// Held frames cast nothing; the first free frame must still see what moved meanwhile.
TEST_P(BlockingTest, WhatMovedUnderTheStillPointerDuringABlockIsHoveredOnceItIsLifted) {
    const BlockCase& c = GetParam();
    CreatePicker();
    PointAt(eng::Vec3(2.0f, 0.0f, 5.0f));
    Step();
    EXPECT_TRUE(Calls().empty());

    Publish(c.block);
    Step(3);
    // Moved by hand under a pointer that has not moved, so a picker that reacts to pointer
    // movement alone would miss it after the block.
    gun->GetTransform().SetPosition({2.0f, 0.0f, 5.0f});
    Step(2);
    EXPECT_TRUE(Calls().empty());

    Publish(c.unblock);
    Step();
    EXPECT_EQ(Calls(), (Lines{"Gun.SetHovered(true)"}));
}

// The first event of a row raises the block and the second lifts it. Several rows share a first
// event, since a reload or a shot can end in more than one way.
INSTANTIATE_TEST_SUITE_P(
    Blocks, BlockingTest,
    ::testing::Values(
        BlockCase{"Reload", Send(ReloadStartedEvent{}), Send(ReloadCompletedEvent{}), FocusOnBlock::SentBack},
        BlockCase{"InputLock", Send(PlayerInputLockChangedEvent(true)), Send(PlayerInputLockChangedEvent(false)),
                  FocusOnBlock::SentBack},
        BlockCase{"ShootPlayer", Send(ShootPlayerStartedEvent{}), Send(MoveCompleted(ShotGunMovePurpose::EjectReturn)),
                  FocusOnBlock::Dropped},
        BlockCase{"ShootEnemy", Send(ShootEnemyStartedEvent{}), Send(MoveCompleted(ShotGunMovePurpose::EjectReturn)),
                  FocusOnBlock::Dropped},
        // A shot that fired nothing has no eject return; its end lifts the block.
        BlockCase{"EmptyShootPlayer", Send(ShootPlayerStartedEvent{}), Send(ShootPlayerCompletedEvent{}), FocusOnBlock::Dropped},
        BlockCase{"EmptyShootEnemy", Send(ShootEnemyStartedEvent{}), Send(ShootEnemyCompletedEvent{}), FocusOnBlock::Dropped},
        // A restart cuts a reload or a shot short; the new game lifts their blocks.
        BlockCase{"ReloadCutShort", Send(ReloadStartedEvent{}), Send(GameFlowStartedEvent{}), FocusOnBlock::SentBack},
        BlockCase{"ShotCutShort", Send(ShootEnemyStartedEvent{}), Send(GameFlowStartedEvent{}), FocusOnBlock::Dropped},
        BlockCase{"ShotGunMove", Send(MoveStarted()), Send(MoveCompleted(ShotGunMovePurpose::ReloadMove)), FocusOnBlock::Kept},
        BlockCase{"RewardPanel", Send(RoguelikeRewardChoicePanelVisibilityChangedEvent(true)),
                  Send(RoguelikeRewardChoicePanelVisibilityChangedEvent(false)), FocusOnBlock::SentBack},
        BlockCase{"EnemyTurn", Send(EnemyTurnIntentSequenceExecutionChangedEvent(true)),
                  Send(EnemyTurnIntentSequenceExecutionChangedEvent(false)), FocusOnBlock::SentBack}),
    [](const ::testing::TestParamInfo<BlockCase>& info) { return std::string(info.param.name); });

namespace {

// The lamp can be hovered but not focused, so whether a hover exists tells directly whether the
// picker is blocked.
class ShotAndMoveBlockTest : public InteractionTest {
protected:
    ShotAndMoveBlockTest() {
        lamp = Prop("Lamp", {0.0f, 0.0f, 5.0f});
        Give<FakeHoverable>(lamp);
    }
    // Steps one frame first, because a lifted block shows its effect when the picker next looks.
    // The test must have created the picker before calling it.
    bool Hovered() {
        Step();
        return picker->CurrentHover() != nullptr;
    }

    eng::GameObject* lamp;
    InspectableItemHoverInteractor* picker = nullptr;
};

}  // namespace

TEST_F(ShotAndMoveBlockTest, OnlyTheReturnAfterTheEjectLiftsTheShotBlock) {
    picker = CreatePicker();
    PointAt(lamp);
    GameEventBus::Publish(ShootEnemyStartedEvent{});
    for (ShotGunMovePurpose purpose : {ShotGunMovePurpose::ShootAimMove, ShotGunMovePurpose::EjectMove,
                                       ShotGunMovePurpose::ReloadReturn}) {
        // Each start is matched by a completion, so the move count is back at zero and the shot
        // block alone can keep the lamp from being hovered.
        GameEventBus::Publish(MoveStarted());
        GameEventBus::Publish(MoveCompleted(purpose));
        EXPECT_FALSE(Hovered());
    }
    GameEventBus::Publish(MoveCompleted(ShotGunMovePurpose::EjectReturn));
    EXPECT_TRUE(Hovered());
}

TEST_F(ShotAndMoveBlockTest, MovesCountUpAndDownButNeverBelowZero) {
    picker = CreatePicker();
    PointAt(lamp);
    // If this took the count to -1, the start below would bring it to 0 and the lamp would wrongly
    // be hovered.
    GameEventBus::Publish(MoveCompleted(ShotGunMovePurpose::ReloadMove));  // no start before it
    GameEventBus::Publish(MoveStarted());
    EXPECT_FALSE(Hovered());
    // Two moves are now open. The first completion leaves one, which still blocks; the second
    // leaves none.
    GameEventBus::Publish(MoveStarted());
    GameEventBus::Publish(MoveCompleted(ShotGunMovePurpose::ReloadMove));
    EXPECT_FALSE(Hovered());
    GameEventBus::Publish(MoveCompleted(ShotGunMovePurpose::ReloadReturn));
    EXPECT_TRUE(Hovered());
}

TEST_F(ShotAndMoveBlockTest, DeactivationForgetsEveryBlock) {
    picker = CreatePicker();
    PointAt(lamp);
    // Three different blocks are raised and none is lifted by its own event. Had one survived the
    // deactivation, the hover at the end would fail.
    GameEventBus::Publish(ReloadStartedEvent{});
    GameEventBus::Publish(MoveStarted());
    GameEventBus::Publish(ExclusiveInteractionTargetChangedEvent(picker, true));
    picker->GetGameObject().SetActive(false);
    picker->GetGameObject().SetActive(true);
    EXPECT_TRUE(Hovered());
}
