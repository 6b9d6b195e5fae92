/*
 * Checks the gun's shell sequence and the events it publishes when that sequence changes. Loading
 * fills the sequence, consuming moves a position along it without removing fired shells, and swap
 * and inversion act on the shells from that position on. One event carries the live and blank
 * counts that remain, the other a copy of the list of kinds, and an event log records both as JSON
 * for exact comparison.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "EventLog.h"
#include "shotgun/ShotGunState.h"

namespace {

using K = ShotGunShellKind;
using Kinds = std::vector<ShotGunShellKind>;
using Types = std::vector<std::string>;

class ShotGunStateTest : public EngineTest {
protected:
    // Adding the component already announces the gun's state, so the log is cleared for tests to
    // see only the events they cause.
    ShotGunStateTest() {
        gun = eng::CreateGameObject("ShotGun")->AddComponent<ShotGunState>();
        events.Clear();
    }
    // Builds the exact JSON expected for the state event, so field order and spelling must match
    // the event's output.
    std::string LoadedState(bool loaded, int live, int blank) const {
        return std::string(R"({"type":"ShotGunLoadedStateChangedEvent","ShotGunState":"ShotGun","IsLoaded":)") +
               (loaded ? "true" : "false") + ",\"LoadedLiveShellCount\":" + std::to_string(live) +
               ",\"LoadedBlankShellCount\":" + std::to_string(blank) + "}";
    }
    EventLog events;
    ShotGunState* gun = nullptr;
};

}  // namespace

TEST_F(ShotGunStateTest, AnnouncesItsStateWhenActivated) {
    EventLog fresh;
    eng::CreateGameObject("Other")->AddComponent<ShotGunState>();
    ASSERT_EQ(fresh.Types(), (Types{"ShotGunLoadedStateChangedEvent"}));
}

TEST_F(ShotGunStateTest, LoadingCountsLiveAndBlankOnly) {
    gun->LoadShells(Kinds{K::Live, K::Blank, K::Healing});
    EXPECT_EQ(gun->LoadedLiveShellCount(), 1);
    EXPECT_EQ(gun->LoadedBlankShellCount(), 1);
    // The total is 1 live, 1 blank and 1 healing: the two counts need not add up to the number of
    // shells.
    EXPECT_EQ(gun->LoadedShellCount(), 3);
    EXPECT_EQ(gun->RemainingShellCount(), 3);
    EXPECT_TRUE(gun->IsLoaded());
    // The counts go out before the list.
    EXPECT_EQ(events.Types(), (Types{"ShotGunLoadedStateChangedEvent", "ShotGunShellsLoadedEvent"}));
    EXPECT_EQ(events.Entries()[0].json, LoadedState(true, 1, 1));
    EXPECT_EQ(events.Entries()[1].json,
              R"({"type":"ShotGunShellsLoadedEvent","ShotGunState":"ShotGun","ShellKinds":["Live","Blank","Healing"]})");
    EXPECT_EQ(gun->GetLoadedShellSummary(), "Live=1, Blank=1, Remaining=3");
}

TEST_F(ShotGunStateTest, AnAbsentOrEmptyListStillPublishesAnEmptyCopy) {
    gun->LoadShells(nullptr);
    gun->LoadShells(Kinds{});
    EXPECT_FALSE(gun->IsLoaded());
    // Two identical events, one for the null list and one for the empty list.
    EXPECT_EQ(events.Of("ShotGunShellsLoadedEvent"),
              (Types(2, R"({"type":"ShotGunShellsLoadedEvent","ShotGunState":"ShotGun","ShellKinds":[]})")));
}

TEST_F(ShotGunStateTest, ConsumingRunsOutThenGivesBlank) {
    gun->LoadShells(Kinds{K::EmpoweredLive, K::Blank});
    events.Clear();
    int index = 0, count = 0;
    EXPECT_EQ(gun->ConsumeNextShell(index, count), K::EmpoweredLive);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(gun->ConsumeNextShell(), K::Blank);
    // The EmpoweredLive shell had counted as live, so firing it leaves 0 live and 1 blank; firing
    // the blank then leaves the gun unloaded.
    EXPECT_EQ(events.Of("ShotGunLoadedStateChangedEvent"), (Types{LoadedState(true, 0, 1), LoadedState(false, 0, 0)}));
    events.Clear();
    // With nothing left the result is Blank, as for a real blank shell; only the index of -1 tells
    // them apart. The count stays at 2, since it covers fired shells, and the state is published
    // again.
    EXPECT_EQ(gun->ConsumeNextShell(index, count), K::Blank);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(events.Of("ShotGunLoadedStateChangedEvent"), (Types{LoadedState(false, 0, 0)}));
    EXPECT_EQ(gun->RemainingShellCount(), 0);
    // Starts as Live so that the check below proves a failed peek writes Blank.
    K peeked = K::Live;
    EXPECT_FALSE(gun->TryPeekNextShell(peeked));
    EXPECT_EQ(peeked, K::Blank);
    // Fired shells stay in the sequence.
    EXPECT_EQ(gun->LoadedShellCount(), 2);
}

TEST_F(ShotGunStateTest, SwapNeedsANextShell) {
    gun->LoadShells(Kinds{K::Live, K::Blank, K::Electric});
    // Firing the first shell makes index 1 the current one. The swap then exchanges indices 1 and
    // 2 and leaves the fired Live at index 0.
    gun->ConsumeNextShell();
    events.Clear();
    EXPECT_TRUE(gun->TrySwapCurrentAndNextShell());
    // No state event follows, because reordering does not change the counts.
    EXPECT_EQ(events.Types(), (Types{"ShotGunShellsLoadedEvent"}));
    EXPECT_EQ(events.Entries()[0].json,
              R"({"type":"ShotGunShellsLoadedEvent","ShotGunState":"ShotGun","ShellKinds":["Live","Electric","Blank"]})");
    EXPECT_EQ(gun->LoadedBlankShellCount(), 1);  // counts unchanged
    gun->ConsumeNextShell();
    events.Clear();
    EXPECT_FALSE(gun->TrySwapCurrentAndNextShell());  // only the current shell is left
    EXPECT_TRUE(events.Entries().empty());
}

TEST_F(ShotGunStateTest, InversionFlipsLiveAndBlankAndRefusesTheOthers) {
    gun->LoadShells(Kinds{K::EmpoweredLive});
    events.Clear();
    EXPECT_TRUE(gun->TryInvertCurrentShell());
    K k;
    ASSERT_TRUE(gun->TryPeekNextShell(k));
    EXPECT_EQ(k, K::Blank);
    EXPECT_EQ(events.Types(), (Types{"ShotGunLoadedStateChangedEvent", "ShotGunShellsLoadedEvent"}));
    // The counts follow the new kind: one live shell has become one blank.
    EXPECT_EQ(events.Entries()[0].json, LoadedState(true, 0, 1));
    EXPECT_TRUE(gun->TryInvertCurrentShell());
    gun->TryPeekNextShell(k);
    EXPECT_EQ(k, K::Live);  // not EmpoweredLive again

    // A refused inversion publishes nothing, so listeners hear only of real changes.
    for (K refused : {K::Healing, K::Electric}) {
        gun->LoadShells(Kinds{refused});
        events.Clear();
        EXPECT_FALSE(gun->TryInvertCurrentShell());
        EXPECT_TRUE(events.Entries().empty());
    }
    gun->ClearLoaded();
    EXPECT_FALSE(gun->TryInvertCurrentShell());
}

TEST_F(ShotGunStateTest, MarkLoadedHoldsOneLiveShell) {
    gun->MarkLoaded();
    EXPECT_EQ(gun->LoadedShellCount(), 1);
    EXPECT_EQ(gun->LoadedLiveShellCount(), 1);
    EXPECT_TRUE(gun->IsLoaded());
    EXPECT_EQ(events.Types(), (Types{"ShotGunLoadedStateChangedEvent", "ShotGunShellsLoadedEvent"}));
}

TEST_F(ShotGunStateTest, AnswersItsBusRequestsWhileActive) {
    gun->LoadShells(Kinds{K::Live, K::Blank});
    // The peek straight after relies on the request being handled within Publish, with no frame in
    // between.
    GameEventBus::Publish(SwapCurrentAndNextShotGunShellRequestedEvent{});
    K k;
    gun->TryPeekNextShell(k);
    EXPECT_EQ(k, K::Blank);
    GameEventBus::Publish(InvertCurrentShotGunShellRequestedEvent{});
    gun->TryPeekNextShell(k);
    EXPECT_EQ(k, K::Live);
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_EQ(gun->LoadedShellCount(), 0);
    EXPECT_FALSE(gun->IsLoaded());

    // Disabling only ends the bus subscriptions: the direct LoadShells call still works, but the
    // flow start no longer empties the gun.
    gun->SetEnabled(false);
    gun->LoadShells(Kinds{K::Live, K::Blank});
    GameEventBus::Publish(GameFlowStartedEvent{});
    EXPECT_EQ(gun->LoadedShellCount(), 2);  // unsubscribed while disabled
}

TEST_F(ShotGunStateTest, APublishedCopyIsNotChangedByLaterConsumes) {
    std::vector<ShotGunShellKind> seen;
    struct Keeper {
        std::vector<ShotGunShellKind>* seen;
        void Handle(const ShotGunShellsLoadedEvent& e) { *seen = e.ShellKinds; }
    } keeper{&seen};
    auto s = GameEventBus::Subscribe(&keeper, &Keeper::Handle);
    gun->LoadShells(Kinds{K::Live, K::Blank});
    gun->ConsumeNextShell();
    gun->TryInvertCurrentShell();
    // Disposed before clearing, so that nothing ClearLoaded publishes can overwrite the kept copy.
    s.Dispose();
    gun->ClearLoaded();
    // The load gave Live, Blank. Firing the first moved the position to the Blank, which the
    // inversion turned into Live.
    EXPECT_EQ(seen, (Kinds{K::Live, K::Live}));  // the copy from the inversion, not the cleared list
}
