// Faults found in play, each on the real table scene: lost item effects, a hanging shot, a wasted
// box, refused actions, a stuck picker and a run state gone in the middle of a shot.
#include "TableFlowTest.h"

#include <functional>

#include "interaction/InspectableItemHoverInteractor.h"
#include "screens/PlayerHitScreenEffectController.h"

namespace {

// Parameterised cases print as their names.
template <class Case>
    requires requires(const Case& c) { c.name; }
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class FlowFaultTest : public TableFlowTest {
protected:
    bool RunUntilSeen(const std::string& type, const std::string& part = "", float maxSeconds = 30.0f) {
        return engine.RunUntil([&] { return !With(type, part).empty(); }, maxSeconds, FrameDelta);
    }
};

// --- An item's effect survives anything pressed during its dissolve ---

struct ItemCase {
    const char* name;
    UsableItem::ItemEffect effect;
    const char* effectRecord;
};

class ItemDissolveTest : public FlowFaultTest, public ::testing::WithParamInterface<ItemCase> {};

TEST_P(ItemDissolveTest, TheTableIsHeldUntilTheEffectRunsSoAShotCannotSwallowIt) {
    ReloadWith({K::Blank, K::Blank, K::Blank});
    UseItemFromFocus(GetParam().effect);
    Step(10);
    EXPECT_TRUE(inputLocked);  // the player sees the table is busy
    Press(ShootPlayerButtonClickedEvent{});
    Press(ReloadButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_EQ(events.Count(GetParam().effectRecord), 1);
    EXPECT_EQ(events.Count("ShootPlayerStartedEvent"), 0);
    EXPECT_EQ(events.Count("ReloadStartedEvent"), 0);
}

INSTANTIATE_TEST_SUITE_P(Items, ItemDissolveTest,
                         ::testing::Values(ItemCase{"Reveal", UsableItem::ItemEffect::RevealCurrentShotGunShell,
                                                    "RevealCurrentShotGunShellRequestedEvent"},
                                           ItemCase{"Invert", UsableItem::ItemEffect::InvertCurrentShotGunShell,
                                                    "InvertCurrentShotGunShellRequestedEvent"},
                                           ItemCase{"Eject", UsableItem::ItemEffect::EjectCurrentShotGunShell,
                                                    "ShotGunShellEjectedEvent"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A shot always ends ---

TEST_F(FlowFaultTest, AShotEndsWhenTheHitScreenEffectIsSwitchedOffMidEffect) {
    ReloadWith({K::Live, K::Blank});
    Press(ShootPlayerButtonClickedEvent{});
    ASSERT_TRUE(RunUntilSeen("PlayerHitScreenEffectStartedEvent"));
    eng::FindFirst<PlayerHitScreenEffectController>()->SetEnabled(false);
    ASSERT_TRUE(RunUntilPlayerMayAct(30.0f));
    EXPECT_EQ(events.Count("PlayerHitScreenEffectCompletedEvent"), 0);
    EXPECT_EQ(events.Count("ShotGunHitResolvedEvent"), 1);
    EXPECT_EQ(events.Count("ShootPlayerCompletedEvent"), 1);
    EXPECT_EQ(run->PlayerCurrentHealth(), run->PlayerMaxHealth() - 1);
}

// --- The kill that empties the shotgun settles the victory first ---

struct KillCase {
    const char* name;
    std::vector<ShotGunShellKind> shells;
    float enemyShootPlayerChance;
};

class LastShellKillTest : public FlowFaultTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(LastShellKillTest, NoAmmoDepletedAndNoWastedBoxBeforeTheVictory) {
    ReloadWith(GetParam().shells, GetParam().enemyShootPlayerChance);
    run->SetCharacterHealth(GameCharacter::Enemy, 1);
    events.Clear();
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_TRUE(InOrder({"CharacterDiedEvent", "VictorySettlementFlowStartedEvent", "EnemySpawnedEvent", "AmmoBoxSpawnedEvent",
                         "VictorySettlementFlowCompletedEvent"}));
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->ammoDepletedNotificationMessage + "\"").size(), 0u);
    EXPECT_EQ(events.Count("AmmoBoxSpawnedEvent"), 1);  // the new level's own
    EXPECT_NE(flow->SpawnedAmmoBox(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Kills, LastShellKillTest,
                         ::testing::Values(KillCase{"ThePlayersShot", {ShotGunShellKind::Live}, 1.0f},
                                           KillCase{"TheEnemysShotAtItself", {ShotGunShellKind::Blank, ShotGunShellKind::Live}, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A new box inside an action keeps the player's input locked ---

struct EmptyingCase {
    const char* name;
    std::vector<ShotGunShellKind> shells;
    std::function<void()> press;
};

class ResupplyLockTest : public FlowFaultTest, public ::testing::WithParamInterface<EmptyingCase> {};

TEST_P(ResupplyLockTest, InputStaysLockedWhileTheNewBoxComes) {
    ReloadWith(GetParam().shells);
    GetParam().press();
    ASSERT_TRUE(RunUntilPlayerMayAct());
    bool locked = true;
    int supplySteps = 0;
    for (const EventLog::Entry& entry : events.Entries()) {
        if (entry.type == "PlayerInputLockChangedEvent") locked = entry.json.find("\"Locked\":true") != std::string::npos;
        if (entry.type == "AmmoBoxSpawnedEvent" || entry.type == "BulletsSpawnedEvent") {
            ++supplySteps;
            EXPECT_TRUE(locked) << entry.type << " with input unlocked";
        }
    }
    EXPECT_EQ(supplySteps, 2);
    EXPECT_FALSE(locked);  // and unlocked once the action is over
}

INSTANTIATE_TEST_SUITE_P(
    Actions, ResupplyLockTest,
    ::testing::Values(EmptyingCase{"ThePlayersLastShell", {ShotGunShellKind::Blank}, [] { GameEventBus::Publish(ShootPlayerButtonClickedEvent{}); }},
                      EmptyingCase{"TheEnemysLastShell",
                                   {ShotGunShellKind::Blank, ShotGunShellKind::Blank},
                                   [] { GameEventBus::Publish(ShootEnemyButtonClickedEvent{}); }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Nothing starts while the start routine or the first supply holds the table ---

struct StartPhaseCase {
    const char* name;
    const char* reachedRecord;  // pressed once this was published; none: at once
};

class StartPhaseTest : public FlowFaultTest, public ::testing::WithParamInterface<StartPhaseCase> {};

TEST_P(StartPhaseTest, AReloadPressedThenIsRefused) {
    if (GetParam().reachedRecord) {
        ASSERT_TRUE(RunUntilSeen(GetParam().reachedRecord));
    }
    Step(3);
    Press(ReloadButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_EQ(events.Count("ReloadStartedEvent"), 0);
    EXPECT_FALSE(gun->IsLoaded());
    EXPECT_NE(flow->SpawnedAmmoBox(), nullptr);
    // The player's own reload afterwards loads the box's shells.
    Press(ReloadButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_GT(gun->LoadedShellCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Phases, StartPhaseTest,
                         ::testing::Values(StartPhaseCase{"TheStartCameraMove", nullptr},
                                           StartPhaseCase{"TheFirstSupply", "AmmoBoxSpawnedEvent"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- After an empty shot or a restart in the middle of a move, the player can still play ---

struct InterruptCase {
    const char* name;
    bool reloadFirst;
    std::function<void()> press;
    const char* restartDuringMove;  // restart while a move of this purpose runs; none: no restart
};

class StillPlayableTest : public FlowFaultTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(StillPlayableTest, ThePickerIsFreeAndTheShotgunFocusableAndAtRest) {
    const InterruptCase& c = GetParam();
    ASSERT_TRUE(RunUntilPlayerMayAct());
    const eng::Vec3 rest = gun->GetTransform().Position();
    if (c.reloadFirst) ReloadWith({K::Blank, K::Blank});
    events.Clear();
    c.press();
    if (c.restartDuringMove) {
        ASSERT_TRUE(RunUntilSeen("ShotGunMoveStartedEvent", c.restartDuringMove));
        Step(5);
        flow->StartGameFlow();
    }
    ASSERT_TRUE(RunUntilPlayerMayAct());
    StepSeconds(0.5f);

    auto* picker = eng::FindFirst<InspectableItemHoverInteractor>();
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(picker->IsFlowBlocked());
    EXPECT_EQ(events.Count("ShotGunMoveStartedEvent"), events.Count("ShotGunMoveCompletedEvent"));
    auto* focus = gun->GetComponent<FocusableObject>();
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus->IsUnderExternalControl());
    EXPECT_LT(glm::length(gun->GetTransform().Position() - rest), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Interruptions, StillPlayableTest,
    ::testing::Values(
        InterruptCase{"AShotWithAnEmptyShotgun", false, [] { GameEventBus::Publish(ShootEnemyButtonClickedEvent{}); }, nullptr},
        InterruptCase{"ARestartDuringTheAimMove", true, [] { GameEventBus::Publish(ShootEnemyButtonClickedEvent{}); },
                      "\"Purpose\":\"ShootAimMove\""},
        InterruptCase{"ARestartDuringTheReloadMove", false, [] { GameEventBus::Publish(ReloadButtonClickedEvent{}); },
                      "\"Purpose\":\"ReloadMove\""}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The run state gone in the middle of a shot ---

TEST_F(FlowFaultTest, AShotAtTheEnemyNeverReadsARunStateThatWentAwayDuringIt) {
    ReloadWith({K::Blank, K::Blank, K::Blank});
    run->SkipNextEnemyTurnAfterPlayerShootsEnemy();
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilSeen("ShotGunShellFiredModifier"));
    eng::Destroy(run);
    run = nullptr;
    ASSERT_TRUE(RunUntilSeen("ShootEnemyCompletedEvent"));
    StepSeconds(5.0f);
    // Without a run state no skip is pending: the enemy's turn is announced and ends at once.
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->turnChangedNotificationMessage + "\"").size(), 1u);
    EXPECT_EQ(events.Count("EnemyTurnIntentSequenceExecutionChangedEvent"), 0);
}

}  // namespace
