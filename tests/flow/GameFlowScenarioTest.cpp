/*
 * Plays the table scene through whole turns and checks, in order, the records the event bus
 * carried. A typical test loads a known shell sequence with ReloadWith, which also empties the
 * log, publishes a button event, steps the engine until the player may act again, and then reads
 * the log and the run, gun and flow state. InOrder tolerates other records in between, so exact
 * counts and With, which filters by a JSON fragment, pin down what must not happen or must happen
 * once. The later tests use ItemFlowTest, whose helper also waits out the used item's dissolve.
 */
#include "TableFlowTest.h"


namespace {

using Texts = std::vector<std::string>;

class GameFlowScenarioTest : public TableFlowTest {};

}  // namespace

// The fixture's constructor has already begun the game, and its log is a member built before the
// constructor body runs, so the opening records are there to check without pressing anything.
TEST_F(GameFlowScenarioTest, TheGameStartsWithAnOpenAmmoBoxAndReloadLoadsItsShells) {
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_TRUE(InOrder({"GameFlowStartedEvent", "EnemySpawnRequestedEvent", "EnemySpawnedEvent", "AmmoBoxSpawnedEvent",
                         "BulletsSpawnRequestedEvent", "BulletsSpawnedEvent", "PlayerInputLockChangedEvent"}));
    // The opening box lies on the table while the gun is still empty; the shells go in with the
    // first reload.
    EXPECT_FALSE(gun->IsLoaded());
    ASSERT_NE(flow->SpawnedAmmoBox(), nullptr);

    // Drops the opening records, so that everything asserted below belongs to the reload.
    events.Clear();
    Press(ReloadButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // Repeated names need separate records, because InOrder moves past each match: the two move
    // pairs are the way to the loading pose and the way back. The enemy's plan is drawn between
    // them, once the shells are known to be in.
    EXPECT_TRUE(InOrder({"ReloadStartedEvent", "ShotGunMoveStartedEvent", "ShotGunMoveCompletedEvent", "ShotGunShellLoadStartedEvent",
                         "ShotGunShellLoadCompletedEvent", "ShotGunBoltPulledEvent", "ShotGunShellsLoadedEvent",
                         "EnemyTurnIntentSequenceChangedEvent", "ShotGunMoveStartedEvent", "ShotGunMoveCompletedEvent",
                         "ReloadCompletedEvent"}));
    // Both moves publish the same record type, so only the Purpose field tells them apart; one of
    // each rules out a repeated move.
    EXPECT_EQ(With("ShotGunMoveStartedEvent", "\"Purpose\":\"ReloadMove\"").size(), 1u);
    EXPECT_EQ(With("ShotGunMoveStartedEvent", "\"Purpose\":\"ReloadReturn\"").size(), 1u);
    EXPECT_TRUE(gun->IsLoaded());
    // This test keeps whatever the reload itself loaded, so it can only ask for more than zero and
    // not for an exact count.
    EXPECT_GT(gun->LoadedShellCount(), 0);
    EXPECT_EQ(flow->SpawnedAmmoBox(), nullptr);  // dissolved
}

// With the default chance of 1 the enemy plans a single shot at the player. Both shots take a
// blank, so nobody is hurt and the turn goes there and back once.
TEST_F(GameFlowScenarioTest, ShootingTheEnemyHandsOverAndTheEnemyShootsBack) {
    ReloadWith({K::Blank, K::Blank, K::Live});
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // The first execution record opens the enemy's turn and the last one closes it; the next plan
    // is drawn before that close.
    EXPECT_TRUE(InOrder({"ShootEnemyStartedEvent", "ShotGunShellFiredModifier", "ShotGunFiredEvent", "ShotGunHitResolvedEvent",
                         "ShotGunShellEjectRequestedEvent", "ShootEnemyCompletedEvent", "NotificationFlowStartedEvent",
                         "EnemyTurnIntentSequenceExecutionChangedEvent", "ShootPlayerStartedEvent", "ShotGunShellFiredModifier",
                         "ShotGunHitResolvedEvent", "ShootPlayerCompletedEvent", "NotificationFlowStartedEvent",
                         "EnemyTurnIntentSequenceChangedEvent", "EnemyTurnIntentSequenceExecutionChangedEvent"}));
    EXPECT_EQ(events.Of("ShotGunShellFiredModifier"),
              (Texts{R"({"type":"ShotGunShellFiredModifier","ShellKind":"Blank","FireContext":"PlayerShootsEnemy"})",
                     R"({"type":"ShotGunShellFiredModifier","ShellKind":"Blank","FireContext":"EnemyShootsPlayer"})"}));
    // Every notification record has a Message field, so this counts them all: one for the turn
    // passing to the enemy and one for it coming back. The next two lines then show that there is
    // exactly one of each.
    EXPECT_EQ(With("NotificationFlowStartedEvent", "Message").size(), 2u);
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->turnChangedNotificationMessage + "\"").size(), 1u);
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->playerTurnChangedNotificationMessage + "\"").size(), 1u);
    EXPECT_EQ(events.Of("EnemyTurnIntentSequenceExecutionChangedEvent"),
              (Texts{R"({"type":"EnemyTurnIntentSequenceExecutionChangedEvent","Active":true})",
                     R"({"type":"EnemyTurnIntentSequenceExecutionChangedEvent","Active":false})"}));
    // Three shells were loaded, the player fired one and the enemy one, which leaves the live
    // shell: 3 - 2 = 1.
    EXPECT_EQ(gun->RemainingShellCount(), 1);
}

TEST_F(GameFlowScenarioTest, TheEnemyCarriesOutItsPlanIntentByIntent) {
    // Chance 0: two shots at itself, then one at the player.
    ReloadWith({K::Blank, K::Blank, K::Blank, K::Blank, K::Live}, 0.0f);
    // The plan is drawn during the reload, which is why ReloadWith sets the chance before it
    // publishes the reload button. The test stops here if the plan differs, since the shot indices
    // below depend on it.
    ASSERT_EQ(run->EnemyTurnIntents(),
              (std::vector<EnemyTurnIntent>{EnemyTurnIntent::ShootSelf, EnemyTurnIntent::ShootSelf, EnemyTurnIntent::ShootPlayer}));
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    const Texts fired = events.Of("ShotGunShellFiredModifier");
    // One shot by the player plus three intents makes 4 of the 5 shells. All four are blanks, so
    // nobody dies and the plan runs to its end. Index 0 is the player's shot, and the enemy's
    // begin at 1.
    ASSERT_EQ(fired.size(), 4u);
    EXPECT_NE(fired[1].find("EnemyShootsEnemy"), std::string::npos);
    EXPECT_NE(fired[2].find("EnemyShootsEnemy"), std::string::npos);
    EXPECT_NE(fired[3].find("EnemyShootsPlayer"), std::string::npos);
    // Each intent is consumed after its shot; the next turn's plan is drawn at the end.
    const Texts plans = events.Of("EnemyTurnIntentSequenceChangedEvent");
    // Three records for the consumed intents, with the index going 1, 2, 3, and a fourth for the
    // fresh plan, which starts again at 0.
    ASSERT_EQ(plans.size(), 4u);
    EXPECT_NE(plans[0].find("\"NextIntentIndex\":1"), std::string::npos);
    EXPECT_NE(plans[1].find("\"NextIntentIndex\":2"), std::string::npos);
    EXPECT_NE(plans[2].find("\"NextIntentIndex\":3"), std::string::npos);
    EXPECT_NE(plans[3].find("\"NextIntentIndex\":0"), std::string::npos);
    // The notice comes once for the whole turn, not once per intent.
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->playerTurnChangedNotificationMessage + "\"").size(), 1u);
}

// Shooting oneself normally keeps the turn, but here the electric shell hands it over. The blank
// behind it is then the enemy's shot, which leaves the health loss to the electric shell alone.
TEST_F(GameFlowScenarioTest, AnElectricShellAtOneselfForcesTheEnemysTurn) {
    ReloadWith({K::Electric, K::Blank, K::Live});
    Press(ShootPlayerButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // ShootPlayerStartedEvent stands at both ends: the first is the player's own shot, the last
    // the enemy's shot at the player. A plan record falls between the finished shot and the turn
    // notice.
    EXPECT_TRUE(InOrder({"ShootPlayerStartedEvent", "ShotGunHitResolvedEvent", "CharacterHealthChangedEvent",
                         "ShootPlayerCompletedEvent", "EnemyTurnIntentSequenceChangedEvent", "NotificationFlowStartedEvent",
                         "EnemyTurnIntentSequenceExecutionChangedEvent", "ShootPlayerStartedEvent"}));
    // The fragment spans several JSON fields, so it matches only when they stand next to each
    // other in exactly this order.
    EXPECT_EQ(With("ShotGunHitResolvedEvent", R"("ShellKind":"Electric","FireContext":"PlayerShootsPlayer","Target":"Player","Damage":1)")
                  .size(),
              1u);
    EXPECT_EQ(With("ShotGunShellFiredModifier", "EnemyShootsPlayer").size(), 1u);
    EXPECT_EQ(run->PlayerCurrentHealth(), run->PlayerMaxHealth() - 1);  // the electric shell's 1; the enemy fired the blank
}

TEST_F(GameFlowScenarioTest, AnyOtherShellAtOneselfKeepsTheTurn) {
    ReloadWith({K::Blank, K::Live});
    Press(ShootPlayerButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // Neither a notice nor an execution record may appear, so the player is free to act again
    // without any enemy turn in between.
    EXPECT_EQ(events.Count("NotificationFlowStartedEvent"), 0);
    EXPECT_EQ(events.Count("EnemyTurnIntentSequenceExecutionChangedEvent"), 0);
    EXPECT_EQ(gun->RemainingShellCount(), 1);
}

TEST_F(GameFlowScenarioTest, ABurstFiresTheShellsInARowAndEmptiesTheShotgun) {
    ReloadWith({K::Blank, K::Blank});
    // The burst asks for three shots while the gun holds two, so the shells run out first.
    run->AddPlayerNextShotBurst(3);
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // The whole burst is one action: one start record, although two shells are fired and ejected.
    EXPECT_EQ(events.Count("ShootEnemyStartedEvent"), 1);
    EXPECT_EQ(events.Count("ShotGunShellFiredModifier"), 2);  // two shells were left
    EXPECT_EQ(events.Count("ShotGunShellEjectRequestedEvent"), 2);
    EXPECT_EQ(With("ShotGunMoveStartedEvent", "EjectReturn").size(), 1u);  // back to rest only after the last
    // The depletion notice and the new box come before ShootEnemyCompletedEvent, so the refill is
    // still part of the shot action and input is not given back ahead of it.
    EXPECT_TRUE(InOrder({"ShotGunShellFiredModifier", "ShotGunShellFiredModifier", "NotificationFlowStartedEvent",
                         "AmmoBoxSpawnedEvent", "ShootEnemyCompletedEvent"}));
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->ammoDepletedNotificationMessage + "\"").size(), 1u);
    EXPECT_EQ(events.Count("EnemyTurnIntentSequenceExecutionChangedEvent"), 0);  // the player reloads next
    // The burst is used up even though its third shot had no shell; nothing carries over to the
    // next shot.
    EXPECT_EQ(run->PendingPlayerNextShotBurstCount(), 0);
}

TEST_F(GameFlowScenarioTest, ASkippedEnemyTurnLeavesThePlanAsItWas) {
    ReloadWith({K::Blank, K::Live, K::Live});
    // A copy taken before the shot, to compare with the plan afterwards.
    const std::vector<EnemyTurnIntent> plan = run->EnemyTurnIntents();
    run->SkipNextEnemyTurnAfterPlayerShootsEnemy();
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_EQ(events.Count("NotificationFlowStartedEvent"), 0);
    EXPECT_EQ(events.Count("EnemyTurnIntentSequenceExecutionChangedEvent"), 0);
    EXPECT_EQ(run->EnemyTurnIntents(), plan);
    // The skip counts for one shot only: it is cleared once it has been used.
    EXPECT_FALSE(run->SkipNextEnemyTurnAfterPlayerShootsEnemyPending());
}

// The player fires the blank and the enemy the live shell, so the last shell leaves the gun in the
// middle of the enemy's turn.
TEST_F(GameFlowScenarioTest, AnEmptyShotgunDuringTheEnemysTurnBringsANewBox) {
    ReloadWith({K::Blank, K::Live});
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // The new box arrives before the enemy's shot completes, and only after that is the plan
    // updated and the turn closed.
    EXPECT_TRUE(InOrder({"EnemyTurnIntentSequenceExecutionChangedEvent", "ShootPlayerStartedEvent", "ShotGunHitResolvedEvent",
                         "NotificationFlowStartedEvent", "AmmoBoxSpawnedEvent", "BulletsSpawnedEvent", "ShootPlayerCompletedEvent",
                         "EnemyTurnIntentSequenceChangedEvent", "EnemyTurnIntentSequenceExecutionChangedEvent"}));
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->ammoDepletedNotificationMessage + "\"").size(), 1u);
    // The depletion notice is the one shown when the turn ends this way; the usual notice that it
    // is the player's turn does not appear.
    EXPECT_EQ(With("NotificationFlowStartedEvent", "\"Message\":\"" + flow->playerTurnChangedNotificationMessage + "\"").size(), 0u);
    // With an empty gun there is nothing to plan for, so the last plan record has no intents and
    // its index is back at 0.
    EXPECT_EQ(events.Of("EnemyTurnIntentSequenceChangedEvent").back(),
              R"({"type":"EnemyTurnIntentSequenceChangedEvent","Intents":[],"NextIntentIndex":0})");
    EXPECT_FALSE(gun->IsLoaded());
    EXPECT_NE(flow->SpawnedAmmoBox(), nullptr);
}

TEST_F(GameFlowScenarioTest, KillingTheEnemySettlesTheVictoryAfterTheShotAndBringsTheNextLevel) {
    ReloadWith({K::Live, K::Blank, K::Live});
    // One health point is left, so the live shell at the front is sure to kill.
    run->SetCharacterHealth(GameCharacter::Enemy, 1);
    // The log is emptied again because the health was changed after ReloadWith had cleared it.
    events.Clear();
    Press(ShootEnemyButtonClickedEvent{});
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // Death, reward and level progress are published while the hit is still being resolved, before
    // ShotGunHitAppliedEvent. The settlement waits for the shot to complete, and the next enemy
    // and box appear between the start and the end of its notification.
    EXPECT_TRUE(InOrder({"ShotGunHitResolvedEvent", "CharacterDiedEvent", "VictoryRewardGrantedEvent", "LevelProgressChangedEvent",
                         "ShotGunHitAppliedEvent", "ShootEnemyCompletedEvent", "VictorySettlementFlowStartedEvent",
                         "NotificationFlowStartedEvent", "EnemySpawnRequestedEvent", "EnemySpawnedEvent", "AmmoBoxSpawnedEvent",
                         "NotificationFlowCompletedEvent", "VictorySettlementFlowCompletedEvent"}));
    // The dead enemy does not take a turn, and the burst would not go on.
    EXPECT_EQ(events.Count("EnemyTurnIntentSequenceExecutionChangedEvent"), 0);
    EXPECT_EQ(events.Count("ShotGunShellFiredModifier"), 1);
    EXPECT_EQ(With("LevelProgressChangedEvent", R"("CurrentLevel":2,"CompletedLevelCount":1)").size(), 1u);
    EXPECT_EQ(With("EnemySpawnRequestedEvent", "\"Level\":2").size(), 1u);
    // The dead enemy had 0 health, so a full bar shows that the new one has taken its place.
    EXPECT_EQ(run->EnemyCurrentHealth(), run->EnemyMaxHealth());
    EXPECT_FALSE(gun->IsLoaded());  // cleared for the new level
}

TEST_F(GameFlowScenarioTest, ThePlayersDeathEndsTheGameInTheMiddleOfTheShot) {
    ReloadWith({K::Live, K::Live});
    run->SetCharacterHealth(GameCharacter::Player, 1);
    events.Clear();
    Press(ShootPlayerButtonClickedEvent{});
    // The wait gives false both when the game ends and when the 30 seconds run out; the gameEnded
    // check on the next line tells the two apart.
    EXPECT_FALSE(RunUntilPlayerMayAct(30.0f));
    EXPECT_TRUE(gameEnded);
    EXPECT_TRUE(InOrder({"ShotGunHitResolvedEvent", "CharacterDiedEvent", "PlayerInputLockChangedEvent", "GameEndedEvent"}));
    EXPECT_EQ(events.Of("GameEndedEvent"), (Texts{R"({"type":"GameEndedEvent","Won":false})"}));
    // Five more seconds give any routine that survived the end time to publish something.
    StepSeconds(5.0f);
    // Nothing of the shot runs after the end: no eject, no completion, input stays locked.
    EXPECT_EQ(events.Count("ShotGunShellEjectRequestedEvent"), 0);
    EXPECT_EQ(events.Count("ShootPlayerCompletedEvent"), 0);
    // PlayerMayAct needs the Gameplay state, so staying in InputLocked means that no further
    // action can become possible.
    EXPECT_EQ(flow->State(), GameFlowController::GameFlowState::InputLocked);
    EXPECT_TRUE(inputLocked);
    // Buttons do nothing after the end.
    events.Clear();
    Press(ShootEnemyButtonClickedEvent{});
    Press(ReloadButtonClickedEvent{});
    StepSeconds(1.0f);
    EXPECT_EQ(events.Count("ShootEnemyStartedEvent"), 0);
    EXPECT_EQ(events.Count("ReloadStartedEvent"), 0);
}

// Presses made while an action runs are dropped, not queued: once the flow is idle again, only the
// first one has left a start record.
TEST_F(GameFlowScenarioTest, OnlyOneActionRunsAtATime) {
    ReloadWith({K::Blank, K::Blank, K::Blank});
    Press(ShootPlayerButtonClickedEvent{});
    Press(ShootPlayerButtonClickedEvent{});  // the same frame
    Press(ReloadButtonClickedEvent{});
    // Moves some frames into the shot, so the next press meets a running routine and not just the
    // frame that started it.
    Step(30);
    Press(ShootEnemyButtonClickedEvent{});  // while the first shot runs
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_EQ(events.Count("ShootPlayerStartedEvent"), 1);
    EXPECT_EQ(events.Count("ReloadStartedEvent"), 0);
    EXPECT_EQ(events.Count("ShootEnemyStartedEvent"), 0);
}

// Items: the flow waits for the used item's dissolve, then reveals, inverts or ejects.
class ItemFlowTest : public TableFlowTest {
protected:
    // UseItemFromFocus empties the log just before it presses the button, so the records cover the
    // use and everything after it. The two seconds matter because the flow acts only after the
    // dissolve; checking for an idle flow sooner could succeed before that part has begun.
    UsableItem* UseItem(UsableItem::ItemEffect effect) {
        UsableItem* used = UseItemFromFocus(effect);
        // The flow's part comes after the item's dissolve.
        StepSeconds(2.0f);
        return used;
    }
};

TEST_F(ItemFlowTest, ARevealItemShowsTheCurrentShellAfterItsDissolve) {
    ReloadWith({K::Live, K::Blank});
    UseItem(UsableItem::ItemEffect::RevealCurrentShotGunShell);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_TRUE(InOrder({"UsableItemUsedEvent", "FocusedTargetRemovedEvent", "RevealCurrentShotGunShellConsumedEvent",
                         "RevealCurrentShotGunShellRequestedEvent"}));
    EXPECT_EQ(events.Count("RevealCurrentShotGunShellRequestedEvent"), 1);  // the wait and the consumed event start it once
    K next;
    // The peek fills its argument only on success, so the assertion must pass before next is read.
    // Revealing leaves the shell as it was, still live and still first.
    ASSERT_TRUE(gun->TryPeekNextShell(next));
    EXPECT_EQ(next, K::Live);
}

TEST_F(ItemFlowTest, AnInvertItemTurnsTheCurrentShell) {
    ReloadWith({K::Live, K::Blank});
    UseItem(UsableItem::ItemEffect::InvertCurrentShotGunShell);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    // The inverted sequence is announced with the same record as a reload,
    // ShotGunShellsLoadedEvent.
    EXPECT_TRUE(InOrder({"FocusedTargetRemovedEvent", "InvertCurrentShotGunShellRequestedEvent", "ShotGunShellsLoadedEvent"}));
    K next;
    ASSERT_TRUE(gun->TryPeekNextShell(next));
    // The first shell was loaded live, so reading a blank here proves that it was turned.
    EXPECT_EQ(next, K::Blank);
    EXPECT_EQ(events.Count("RevealCurrentShotGunShellRequestedEvent"), 0);
}

TEST_F(ItemFlowTest, AnEjectItemThrowsTheCurrentShellOutUnfired) {
    ReloadWith({K::Live, K::Blank});
    UseItem(UsableItem::ItemEffect::EjectCurrentShotGunShell);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_TRUE(InOrder({"FocusedTargetRemovedEvent", "ShotGunMoveStartedEvent", "ShotGunShellEjectRequestedEvent",
                         "ShotGunShellEjectedEvent"}));
    // ShellCount still includes the ejected shell: index 0 of 2. Afterwards one shell remains.
    EXPECT_EQ(events.Of("ShotGunShellEjectedEvent"),
              (Texts{R"({"type":"ShotGunShellEjectedEvent","ShellKind":"Live","ShellIndex":0,"ShellCount":2})"}));
    // The shell leaves through the eject path alone, so it neither counts as fired nor resolves a
    // hit.
    EXPECT_EQ(events.Count("ShotGunShellFiredModifier"), 0);
    EXPECT_EQ(events.Count("ShotGunHitResolvedEvent"), 0);
    EXPECT_EQ(gun->RemainingShellCount(), 1);
}

TEST_F(ItemFlowTest, EjectingTheLastShellBringsANewBoxAndThePlayerKeepsTheTurn) {
    // A single shell, so that ejecting it empties the gun and triggers the refill.
    ReloadWith({K::Blank});
    UseItem(UsableItem::ItemEffect::EjectCurrentShotGunShell);
    ASSERT_TRUE(RunUntilPlayerMayAct());
    EXPECT_TRUE(InOrder({"ShotGunShellEjectedEvent", "NotificationFlowStartedEvent", "AmmoBoxSpawnedEvent"}));
    EXPECT_EQ(events.Count("EnemyTurnIntentSequenceExecutionChangedEvent"), 0);
}
