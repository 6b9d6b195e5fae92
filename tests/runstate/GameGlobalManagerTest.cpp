/*
 * Exercises the run state as the rest of the game meets it, through direct calls and through
 * events on the bus. A resolved hit enters as an event; the manager works out the damage, lets
 * listeners alter it, changes health, settles deaths and level progress, and reports the applied
 * hit last. Most tests create a run state, clear the log to drop setup noise, act, and then
 * compare the published events with the stored values. Talismans and enemy templates are made as
 * scene objects, because they influence revival, healing and spawning.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "enemy/EnemyTraitController.h"
#include "EventLog.h"
#include "run/GameGlobalManager.h"
#include "RunStateHelpers.h"

namespace {

using K = ShotGunShellKind;
using C = ShotGunFireEffectContext;
using Types = std::vector<std::string>;
using Effect = Talisman::TalismanEffect;

// Stands in for the gun: it derives the target and the base damage from the same rules the game
// uses, then publishes. The run state is never called directly, so the hit tests also cover its
// subscription.
void Resolve(K kind, C context) {
    GameEventBus::Publish(
        ShotGunHitResolvedEvent(kind, context, GetHitCharacter(context), ShotGunShellRules::GetBaseDamage(kind)));
}

class GameGlobalManagerTest : public EngineTest {
protected:
    EventLog events;
};

}  // namespace

TEST_F(GameGlobalManagerTest, StartsAtFullHealthAndAnnouncesItsStateBeforeTheFirstFrame) {
    // The enemy's maximum is left alone, so its health of 3 below is the default.
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) {
        m.playerMaxHealth = 4;
        m.initialPlayerGold = 5;
        m.defaultEnemyName = "Boss";
    });
    EXPECT_EQ(run->PlayerCurrentHealth(), 4);
    EXPECT_EQ(run->EnemyCurrentHealth(), 3);
    EXPECT_EQ(run->PlayerGold(), 5);
    EXPECT_TRUE(events.Entries().empty());  // nothing until the first frame
    Step();
    // The order is part of the check: both health events come first, player before enemy, and the
    // shop price comes last.
    EXPECT_EQ(events.Types(), (Types{"CharacterHealthChangedEvent", "CharacterHealthChangedEvent", "PlayerGoldChangedEvent",
                                     "LevelProgressChangedEvent", "EnemyTurnIntentSequenceChangedEvent",
                                     "ShopRefreshPriceChangedEvent"}));
    // The fourth value is the change in health. It is 0 here because the event announces a state
    // and not a change.
    EXPECT_EQ(events.Entries()[0].json, HealthJson("Player", 4, 4, 0, "Player"));
    EXPECT_EQ(events.Entries()[1].json, HealthJson("Enemy", 3, 3, 0, "Boss"));
    EXPECT_EQ(events.Entries()[2].json, GoldJson(5, 0));
    EXPECT_EQ(events.Entries()[3].json, R"({"type":"LevelProgressChangedEvent","CurrentLevel":1,"CompletedLevelCount":0})");
    EXPECT_EQ(events.Entries()[4].json, R"({"type":"EnemyTurnIntentSequenceChangedEvent","Intents":[],"NextIntentIndex":0})");
    EXPECT_EQ(events.Entries()[5].json, R"({"type":"ShopRefreshPriceChangedEvent","GoldCost":1})");
}

TEST_F(GameGlobalManagerTest, NegativeStartingGoldBecomesZero) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.initialPlayerGold = -2; });
    EXPECT_EQ(run->PlayerGold(), 0);
}

TEST_F(GameGlobalManagerTest, EnsureExistsCreatesOneRunStateAfterTheFirstSceneLoad) {
    engine.RegisterScene("Empty", [] { eng::CreateGameObject("Table"); });
    // The hook has to be registered before Boot, which loads the first scene and then runs it.
    engine.AddStartupHook(eng::StartupPhase::AfterFirstSceneLoad, &GameGlobalManager::EnsureExists);
    engine.Boot("Empty");
    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->GetGameObject().GetName(), "GameGlobalManager");
    // Calling it again by hand must find the existing run state and add no second one.
    GameGlobalManager::EnsureExists();
    EXPECT_EQ(eng::FindAll<GameGlobalManager>().size(), 1u);
}

TEST_F(GameGlobalManagerTest, EnsureExistsKeepsTheSceneOwnRunState) {
    // The object's name tells the two outcomes apart: a run state made by EnsureExists would sit
    // on an object called GameGlobalManager.
    engine.RegisterScene("Table", [] { eng::CreateGameObject("Authored")->AddComponent<GameGlobalManager>(); });
    engine.AddStartupHook(eng::StartupPhase::AfterFirstSceneLoad, &GameGlobalManager::EnsureExists);
    engine.Boot("Table");
    ASSERT_EQ(eng::FindAll<GameGlobalManager>().size(), 1u);
    EXPECT_EQ(eng::FindFirst<GameGlobalManager>()->GetGameObject().GetName(), "Authored");
}

// ---------------------------------------------------------------------------------------------
// Hits

TEST_F(GameGlobalManagerTest, EmpoweredPlayerShotSpendsBothBonusesAndKillsTheEnemy) {
    GameGlobalManager* run = CreateRunState();
    run->SetCharacterHealth(GameCharacter::Enemy, 2);
    run->AddNextShotDamageBonus(1);
    run->AddPlayerNextShotDamageBonus(2);
    events.Clear();
    // Base damage 3 plus 1 for the next shot plus 2 for the player's shot gives 6. The enemy has
    // only 2 health, so the health event reports -2 while the hit events keep the full 6.
    Resolve(K::EmpoweredLive, C::PlayerShootsEnemy);
    EXPECT_EQ(events.Types(), (Types{"ShotGunHitResolvedEvent", "ShotGunHitModifier", "CharacterHealthChangedEvent",
                                     "CharacterDiedEvent", "VictoryRewardGrantedEvent", "LevelProgressChangedEvent",
                                     "ShopRefreshPriceChangedEvent", "ShotGunHitAppliedEvent"}));
    EXPECT_EQ(events.Entries()[0].json, HitJson("ShotGunHitResolvedEvent", "EmpoweredLive", "PlayerShootsEnemy", "Enemy", 3));
    EXPECT_EQ(events.Entries()[1].json, HitJson("ShotGunHitModifier", "EmpoweredLive", "PlayerShootsEnemy", "Enemy", 6));
    EXPECT_EQ(events.Entries()[2].json, HealthJson("Enemy", 0, 3, -2, "Enemy"));
    EXPECT_EQ(events.Entries()[3].json, DiedJson("Enemy", true));
    // The enemy's first death completes the level inside the hit; the hit closes last.
    EXPECT_EQ(events.Entries().back().json, HitJson("ShotGunHitAppliedEvent", "EmpoweredLive", "PlayerShootsEnemy", "Enemy", 6));
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 0);
    EXPECT_EQ(run->PendingPlayerShotDamageBonus(), 0);
    EXPECT_EQ(run->CurrentLevel(), 2);
}

TEST_F(GameGlobalManagerTest, AnEnemyShotSpendsTheNextShotBonusButLeavesThePlayerBonusWaiting) {
    // A maximum of 9 lets the enemy survive, so the result can be read from its health: 9 - 4 = 5.
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.enemyMaxHealth = 9; });
    run->AddNextShotDamageBonus(1);
    run->AddPlayerNextShotDamageBonus(2);
    events.Clear();
    // The shooter decides which bonuses count, not the target. The enemy fires, so 3 + 1 = 4 and
    // the player's own bonus of 2 stays pending.
    Resolve(K::EmpoweredLive, C::EnemyShootsEnemy);
    EXPECT_EQ(events.Of("ShotGunHitModifier"),
              (Types{HitJson("ShotGunHitModifier", "EmpoweredLive", "EnemyShootsEnemy", "Enemy", 4)}));
    EXPECT_EQ(run->EnemyCurrentHealth(), 5);
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 0);
    EXPECT_EQ(run->PendingPlayerShotDamageBonus(), 2);
}

TEST_F(GameGlobalManagerTest, BlankAndHealingShellsSpendNoBonusButStillReportTheHit) {
    GameGlobalManager* run = CreateRunState();
    run->AddNextShotDamageBonus(1);
    run->AddPlayerNextShotDamageBonus(1);
    run->EnableNextDamagingShellInstantKill();
    events.Clear();
    // Neither shell deals damage, yet each runs the full sequence of resolved, modifier and
    // applied. Health events are missing because nothing changes.
    Resolve(K::Blank, C::PlayerShootsEnemy);
    Resolve(K::Healing, C::PlayerShootsPlayer);  // the player is at full health
    EXPECT_EQ(events.Types(), (Types{"ShotGunHitResolvedEvent", "ShotGunHitModifier", "ShotGunHitAppliedEvent",
                                     "ShotGunHitResolvedEvent", "ShotGunHitModifier", "ShotGunHitAppliedEvent"}));
    EXPECT_EQ(events.Entries()[2].json, HitJson("ShotGunHitAppliedEvent", "Blank", "PlayerShootsEnemy", "Enemy", 0));
    EXPECT_EQ(events.Entries()[5].json, HitJson("ShotGunHitAppliedEvent", "Healing", "PlayerShootsPlayer", "Player", 0));
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 1);
    EXPECT_EQ(run->PendingPlayerShotDamageBonus(), 1);
    // The instant kill still waits for a damaging shell.
    events.Clear();
    Resolve(K::Live, C::PlayerShootsEnemy);
    // The instant kill comes before the bonuses: base 1 is raised to the enemy's 3 health, then
    // both pending bonuses add 1 each, giving 5. In the other order the result would be 3.
    EXPECT_EQ(events.Of("ShotGunHitModifier"), (Types{HitJson("ShotGunHitModifier", "Live", "PlayerShootsEnemy", "Enemy", 5)}));
}

TEST_F(GameGlobalManagerTest, AHealingShellHealsWhoeverItHits) {
    GameGlobalManager* run = CreateRunState();
    run->SetCharacterHealth(GameCharacter::Enemy, 1);
    events.Clear();
    Resolve(K::Healing, C::EnemyShootsEnemy);
    // The shell restores 1 point, from 1 to 2 of 3, to the character hit, even when the enemy
    // fired it at itself.
    EXPECT_EQ(events.Of("CharacterHealthChangedEvent"), (Types{HealthJson("Enemy", 2, 3, 1, "Enemy")}));
}

TEST_F(GameGlobalManagerTest, InstantKillMakesTheNextDamagingShellLethalForWhoeverItHits) {
    GameGlobalManager* run = CreateRunState();
    run->EnableNextDamagingShellInstantKill();
    events.Clear();
    // Live damage of 1 is raised to the player's 3 health. The player's death brings no reward or
    // level events, since only an enemy that dies first completes a level.
    Resolve(K::Live, C::EnemyShootsPlayer);
    EXPECT_EQ(events.Types(), (Types{"ShotGunHitResolvedEvent", "ShotGunHitModifier", "CharacterHealthChangedEvent",
                                     "CharacterDiedEvent", "ShotGunHitAppliedEvent"}));
    EXPECT_EQ(events.Entries()[1].json, HitJson("ShotGunHitModifier", "Live", "EnemyShootsPlayer", "Player", 3));
    EXPECT_EQ(events.Entries()[3].json, DiedJson("Player", true));
    EXPECT_EQ(run->PlayerCurrentHealth(), 0);
    // Used up: the next live shell deals its plain damage.
    events.Clear();
    Resolve(K::Live, C::PlayerShootsEnemy);
    EXPECT_EQ(events.Of("ShotGunHitModifier"), (Types{HitJson("ShotGunHitModifier", "Live", "PlayerShootsEnemy", "Enemy", 1)}));
}

TEST_F(GameGlobalManagerTest, InstantKillNeverLowersALargerDamage) {
    GameGlobalManager* run = CreateRunState();
    // With 1 health left, the base damage of 3 is already lethal. The instant kill acts as a
    // minimum, so the hit keeps 3 and is not cut down to 1.
    run->SetCharacterHealth(GameCharacter::Enemy, 1);
    run->EnableNextDamagingShellInstantKill();
    events.Clear();
    Resolve(K::EmpoweredLive, C::PlayerShootsEnemy);
    EXPECT_EQ(events.Of("ShotGunHitModifier"),
              (Types{HitJson("ShotGunHitModifier", "EmpoweredLive", "PlayerShootsEnemy", "Enemy", 3)}));
}

TEST_F(GameGlobalManagerTest, TheDamageReadBackFromTheModifierIsAppliedAndNeverNegative) {
    struct Rewriter {
        // Handlers receive the modifier by mutable reference, and the run state uses the damage
        // they leave in it. Here -4 is raised to 0, so a rewritten hit can't heal its target.
        static void Negative(ShotGunHitModifier& hit) { hit.Damage = -4; }
    };
    GameGlobalManager* run = CreateRunState();
    EventSubscription rewrite = GameEventBus::Subscribe<ShotGunHitModifier>(&Rewriter::Negative);
    events.Clear();
    Resolve(K::Live, C::PlayerShootsEnemy);
    EXPECT_EQ(events.Of("ShotGunHitAppliedEvent"),
              (Types{HitJson("ShotGunHitAppliedEvent", "Live", "PlayerShootsEnemy", "Enemy", 0)}));
    EXPECT_EQ(run->EnemyCurrentHealth(), 3);
}

// ---------------------------------------------------------------------------------------------
// Health, deaths, revival

TEST_F(GameGlobalManagerTest, HealthStaysWithinItsRangeAndUnchangedHealthPublishesNothing) {
    GameGlobalManager* run = CreateRunState();
    events.Clear();
    // The value 7 is limited to the maximum of 3, which the player already has. No change means no
    // event.
    run->SetCharacterHealth(GameCharacter::Player, 7);
    run->HealCharacter(GameCharacter::Player, 0);
    run->DamageCharacter(GameCharacter::Player, -2);
    // The cast makes a value that is neither character. Setting its health does nothing, and the
    // queries below answer with 0 or an empty name.
    run->SetCharacterHealth(static_cast<GameCharacter>(5), 2);
    EXPECT_TRUE(events.Entries().empty());
    EXPECT_EQ(run->GetCurrentHealth(static_cast<GameCharacter>(5)), 0);
    EXPECT_EQ(run->GetMaxHealth(static_cast<GameCharacter>(5)), 0);
    EXPECT_EQ(run->GetCharacterDisplayName(static_cast<GameCharacter>(5)), "");
    // The change is what was really lost: 10 damage against 3 health reports -3.
    run->DamageCharacter(GameCharacter::Player, 10);
    EXPECT_EQ(events.Of("CharacterHealthChangedEvent"), (Types{HealthJson("Player", 0, 3, -3, "Player")}));
}

TEST_F(GameGlobalManagerTest, TheFirstCharacterToDieIsRecordedUntilCleared) {
    GameGlobalManager* run = CreateRunState();
    events.Clear();
    run->DamageCharacter(GameCharacter::Player, 3);
    run->DamageCharacter(GameCharacter::Enemy, 3);  // not first: the level is not completed
    // Raising the health again does not erase the record of who died first, so the player's second
    // death is still marked as first.
    run->SetCharacterHealth(GameCharacter::Player, 1);
    run->DamageCharacter(GameCharacter::Player, 1);  // the first again
    EXPECT_EQ(events.Of("CharacterDiedEvent"),
              (Types{DiedJson("Player", true), DiedJson("Enemy", false), DiedJson("Player", true)}));
    EXPECT_EQ(events.Count("VictoryRewardGrantedEvent"), 0);
    EXPECT_EQ(run->CurrentLevel(), 1);

    // Restoring health also clears that record. The enemy's death below therefore counts as first
    // and completes the level.
    run->RestoreAllHealth();
    EXPECT_EQ(run->PlayerCurrentHealth(), 3);
    EXPECT_EQ(run->EnemyCurrentHealth(), 3);
    events.Clear();
    run->DamageCharacter(GameCharacter::Enemy, 3);
    EXPECT_EQ(events.Of("CharacterDiedEvent"), (Types{DiedJson("Enemy", true)}));
    EXPECT_EQ(run->CurrentLevel(), 2);
}

TEST_F(GameGlobalManagerTest, TryMarkFirstDeadCharacterAnswersForTheRecordedOne) {
    GameGlobalManager* run = CreateRunState();
    // The first call records the enemy. Repeating it still answers true, because the question is
    // whether this character is the recorded one, not whether the record is new.
    EXPECT_TRUE(run->TryMarkFirstDeadCharacter(GameCharacter::Enemy));
    EXPECT_TRUE(run->TryMarkFirstDeadCharacter(GameCharacter::Enemy));
    EXPECT_FALSE(run->TryMarkFirstDeadCharacter(GameCharacter::Player));
    run->ResetDeathResolution();
    EXPECT_TRUE(run->TryMarkFirstDeadCharacter(GameCharacter::Player));
}

TEST_F(GameGlobalManagerTest, ARevivalTalismanSavesThePlayerOnceWithAClampedHealth) {
    struct Case {
        int revivalHealth;
        int expected;
    };
    // Revival health is held between 1 and the player's maximum: 0 and -3 become 1, 2 stays, and
    // 10 becomes 5.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{2, 2}, Case{10, 5}}) {
        SCOPED_TRACE(c.revivalHealth);
        GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.playerMaxHealth = 5; });
        Talisman* bible = CreateTalisman("Bible", Effect::RevivePlayerOnce);
        bible->revivalHealth = c.revivalHealth;
        // Starting at 4 makes the change visible. The blow and the revival appear as one event
        // from 4 to the revived health, without a stop at zero: -3 for a result of 1, and +1 for a
        // result of 5.
        run->SetCharacterHealth(GameCharacter::Player, 4);
        events.Clear();
        run->DamageCharacter(GameCharacter::Player, 9);
        EXPECT_EQ(events.Of("CharacterHealthChangedEvent"), (Types{HealthJson("Player", c.expected, 5, c.expected - 4, "Player")}));
        EXPECT_EQ(events.Count("CharacterDiedEvent"), 0);
        run->DamageCharacter(GameCharacter::Player, 9);  // used up: this one kills
        EXPECT_EQ(run->PlayerCurrentHealth(), 0);
        EXPECT_EQ(events.Of("CharacterDiedEvent"), (Types{DiedJson("Player", true)}));
        // Both objects go, so that neither the dead player nor the spent talisman reaches the next
        // case.
        engine.DestroyImmediate(&run->GetGameObject());
        engine.DestroyImmediate(&bible->GetGameObject());
    }
}

TEST_F(GameGlobalManagerTest, ADeadPlayerIsNotRevivedByAnotherLethalBlow) {
    GameGlobalManager* run = CreateRunState();
    run->DamageCharacter(GameCharacter::Player, 3);
    // Created only after the death, so it had no chance to act on the killing blow.
    Talisman* bible = CreateTalisman("Bible", Effect::RevivePlayerOnce);
    events.Clear();
    // Health is already 0, so this is no change: it publishes nothing and must not use up the
    // talisman.
    run->SetCharacterHealth(GameCharacter::Player, 0);
    EXPECT_TRUE(events.Entries().empty());
    int health = 0;
    // Asking the talisman directly is how the test learns that it was not spent; a used one would
    // answer false.
    EXPECT_TRUE(bible->TryReviveCharacter(GameCharacter::Player, health));  // still unused
}

TEST_F(GameGlobalManagerTest, OnlyActiveTalismansReviveAndNeverTheEnemy) {
    GameGlobalManager* run = CreateRunState();
    // Three talismans that must be passed over, each for its own reason: still locked, component
    // switched off, and disabled by the enemy.
    Talisman* locked = CreateTalisman("Locked", Effect::RevivePlayerOnce, false);
    Talisman* switchedOff = CreateTalisman("Off", Effect::RevivePlayerOnce);
    switchedOff->SetEnabled(false);
    Talisman* disabled = CreateTalisman("Disabled", Effect::RevivePlayerOnce);
    disabled->DisableByEnemy();
    Talisman* active = CreateTalisman("Active", Effect::RevivePlayerOnce);
    // The enemy dies first, while a usable talisman is present. Its health stays at 0, and the
    // talisman is still there to save the player two lines later.
    run->DamageCharacter(GameCharacter::Enemy, 3);
    EXPECT_EQ(run->EnemyCurrentHealth(), 0);
    run->DamageCharacter(GameCharacter::Player, 3);
    EXPECT_EQ(run->PlayerCurrentHealth(), 1);
    // Starts at -1 so that the 0 checked below shows the refused call wrote to it.
    int health = -1;
    EXPECT_FALSE(active->TryReviveCharacter(GameCharacter::Player, health));  // it was the one used
    EXPECT_EQ(health, 0);
    // A direct call succeeds even though the component is off. The talisman was therefore not
    // spent, and it is the run state's search that leaves out switched-off ones.
    EXPECT_TRUE(switchedOff->TryReviveCharacter(GameCharacter::Player, health));
    EXPECT_FALSE(locked->IsUnlocked());
}

TEST_F(GameGlobalManagerTest, HealingPassesThroughTheTalismansForThePlayerOnly) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.playerMaxHealth = 9; });
    Talisman* charm = CreateTalisman("Charm", Effect::FiftyPercentExtraHealing);
    // Chances of 1 and, further down, 0 take the luck out of the roll.
    charm->extraHealingChance = 1.0f;
    charm->extraHealingAmount = 2;
    run->SetCharacterHealth(GameCharacter::Player, 1);
    run->SetCharacterHealth(GameCharacter::Enemy, 1);
    events.Clear();
    // The player gets 1 + 2 = 3 and goes from 1 to 4. The enemy gets the plain 1 despite the
    // certain bonus, and with the chance at 0 the player's last heal is plain too, from 4 to 5.
    run->HealCharacter(GameCharacter::Player, 1);
    run->HealCharacter(GameCharacter::Enemy, 1);
    charm->extraHealingChance = 0.0f;
    run->HealCharacter(GameCharacter::Player, 1);
    EXPECT_EQ(events.Of("CharacterHealthChangedEvent"), (Types{HealthJson("Player", 4, 9, 3, "Player"),
                                                              HealthJson("Enemy", 2, 3, 1, "Enemy"),
                                                              HealthJson("Player", 5, 9, 1, "Player")}));
}

TEST_F(GameGlobalManagerTest, ARaisedMaximumLeavesTheCurrentHealth) {
    GameGlobalManager* run = CreateRunState();
    run->SetCharacterHealth(GameCharacter::Player, 2);
    events.Clear();
    // Raising by 0 is ignored, so the single event belongs to the next call.
    run->IncreasePlayerMaxHealth(0);
    run->IncreasePlayerMaxHealth(1);
    EXPECT_EQ(events.Types(), (Types{"CharacterHealthChangedEvent"}));
    // The maximum goes from 3 to 4 while the health stays at 2. The event is still needed to show
    // the new maximum, and its change is 0.
    EXPECT_EQ(events.Entries()[0].json, HealthJson("Player", 2, 4, 0, "Player"));
}

// ---------------------------------------------------------------------------------------------
// Gold and pending effects

TEST_F(GameGlobalManagerTest, GoldNeverGoesBelowZeroAndChangesArePublishedWithTheirDelta) {
    GameGlobalManager* run = CreateRunState();  // 3 gold
    events.Clear();
    run->AddPlayerGold(0);
    // A negative amount is ignored here, not subtracted; gold leaves through TrySpendPlayerGold.
    // The 3 starting coins therefore become 5 after the next line.
    run->AddPlayerGold(-2);
    run->AddPlayerGold(2);
    // The price of 6 is more than the 5 held, so the purchase is refused and nothing is taken or
    // published.
    EXPECT_FALSE(run->TrySpendPlayerGold(6));
    // Prices of zero or less succeed without changing the gold, so they publish nothing either.
    EXPECT_TRUE(run->TrySpendPlayerGold(0));
    EXPECT_TRUE(run->TrySpendPlayerGold(-1));
    EXPECT_TRUE(run->TrySpendPlayerGold(2));
    // Gold is already 3 after the purchase, so this is silent. The following -5 is raised to 0 and
    // reported as the real change of -3.
    run->SetPlayerGold(3);
    run->SetPlayerGold(-5);
    EXPECT_EQ(events.Of("PlayerGoldChangedEvent"), (Types{GoldJson(5, 2), GoldJson(3, -2), GoldJson(0, -3)}));
    EXPECT_EQ(run->PlayerGold(), 0);
}

TEST_F(GameGlobalManagerTest, BurstsDoNotAddUpAndAreSpentOnce) {
    GameGlobalManager* run = CreateRunState();
    // A burst of one is just a normal shot, so it is not stored.
    run->AddPlayerNextShotBurst(1);
    EXPECT_EQ(run->PendingPlayerNextShotBurstCount(), 0);
    run->AddPlayerNextShotBurst(3);
    // The larger burst wins: 3 stays, neither replaced by 2 nor summed to 5.
    run->AddPlayerNextShotBurst(2);
    EXPECT_EQ(run->PendingPlayerNextShotBurstCount(), 3);
    EXPECT_EQ(run->ConsumePlayerNextShotBurstCount(), 3);
    // With nothing pending the answer is 1, not 0, so the caller can use the result directly as
    // the number of shots.
    EXPECT_EQ(run->ConsumePlayerNextShotBurstCount(), 1);
}

TEST_F(GameGlobalManagerTest, BonusesAddUpAndOnlyPositiveOnesCount) {
    GameGlobalManager* run = CreateRunState();
    run->AddNextShotDamageBonus(1);
    run->AddNextShotDamageBonus(2);
    // Negative amounts are ignored and do not reduce the sum, so 1 + 2 stays 3.
    run->AddNextShotDamageBonus(-5);
    run->AddPlayerNextShotDamageBonus(0);
    EXPECT_EQ(run->PendingNextShotDamageBonus(), 3);
    EXPECT_EQ(run->PendingPlayerShotDamageBonus(), 0);
}

TEST_F(GameGlobalManagerTest, TheSkipFlagIsReadOnce) {
    GameGlobalManager* run = CreateRunState();
    EXPECT_FALSE(run->ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy());
    run->SkipNextEnemyTurnAfterPlayerShootsEnemy();
    // Looking at the flag leaves it set; only the consuming call that follows clears it.
    EXPECT_TRUE(run->SkipNextEnemyTurnAfterPlayerShootsEnemyPending());
    EXPECT_TRUE(run->ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy());
    EXPECT_FALSE(run->ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy());
}

// ---------------------------------------------------------------------------------------------
// Levels, enemies, talismans

TEST_F(GameGlobalManagerTest, EachLevelTakesItsEnemyEntry) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) {
        m.defaultEnemyName = "Stranger";
        m.levelEnemyTemplates.resize(4);
        m.levelEnemyTemplates[0].level = 1;
        m.levelEnemyTemplates[0].enemyName = "Gatekeeper";
        m.levelEnemyTemplates[0].maxHealth = 2;
        m.levelEnemyTemplates[1].level = 2;
        // A name made of spaces counts as missing, so level 2 takes defaultEnemyName. The maximum
        // of 0 below is raised to 1.
        m.levelEnemyTemplates[1].enemyName = "   ";
        m.levelEnemyTemplates[1].maxHealth = 0;
        m.levelEnemyTemplates[2].level = 2;  // later entries of a level are never used
        m.levelEnemyTemplates[2].enemyName = "Shadow";
        m.levelEnemyTemplates[2].maxHealth = 8;
        m.levelEnemyTemplates[3].level = 3;
        m.levelEnemyTemplates[3].enemyName = "Warden";
        m.levelEnemyTemplates[3].maxHealth = 6;
    });
    // Level 1's entry is already in force once the run state exists, without any call to
    // SetCurrentLevel.
    EXPECT_EQ(run->EnemyMaxHealth(), 2);
    EXPECT_EQ(run->EnemyCurrentHealth(), 2);
    EXPECT_EQ(run->GetCharacterDisplayName(GameCharacter::Enemy), "Gatekeeper");
    events.Clear();
    run->SetCurrentLevel(2);
    EXPECT_EQ(events.Types(), (Types{"CharacterHealthChangedEvent", "LevelProgressChangedEvent"}));
    // The lower maximum pulls the current health from 2 down to 1, yet the event carries a change
    // of 0. Listeners should read the health values here, not the change.
    EXPECT_EQ(events.Entries()[0].json, HealthJson("Enemy", 1, 1, 0, "Stranger"));
    // Moving to a level does not count as completing the one before, so the completed count stays
    // 0.
    EXPECT_EQ(events.Entries()[1].json, R"({"type":"LevelProgressChangedEvent","CurrentLevel":2,"CompletedLevelCount":0})");
    run->SetCurrentLevel(3);
    EXPECT_EQ(run->EnemyMaxHealth(), 6);
    EXPECT_EQ(run->EnemyCurrentHealth(), 1);  // the flow refills the new enemy
    run->defaultEnemyName = "";
    // Levels below 1 become 1, which also puts level 1's entry and its maximum of 2 back in force.
    run->SetCurrentLevel(-4);
    EXPECT_EQ(run->CurrentLevel(), 1);
    // Level 9 has no entry and the default name is now empty, so the name falls back to the
    // built-in "Enemy".
    run->SetCurrentLevel(9);
    EXPECT_EQ(run->GetCharacterDisplayName(GameCharacter::Enemy), "Enemy");
    EXPECT_EQ(run->EnemyMaxHealth(), 2);  // no entry: the maximum in force stays (level 1's)
}

TEST_F(GameGlobalManagerTest, SpawnsTheLevelEnemyAtItsTemplatePoseUnderTheParent) {
    eng::GameObject* brute = eng::CreateTemplate("Brute");
    brute->GetTransform().SetPosition({1, 0, 4});
    brute->GetTransform().SetRotation(eng::Euler(0, 180, 0));
    brute->GetTransform().SetLocalScale({2, 2, 2});
    // With generation on enable turned off, any traits found on the spawned enemy must have been
    // made by the spawning code.
    brute->AddComponent<EnemyTraitController>()->generateOnEnable = false;
    eng::GameObject* fallback = eng::CreateTemplate("Fallback");
    GameGlobalManager* run = CreateRunState([&](GameGlobalManager& m) {
        m.defaultEnemyTemplate = fallback;
        m.levelEnemyTemplates.resize(1);
        // The entry for level 2 sits at index 0, so it has to be found by its level field and not
        // by its position.
        m.levelEnemyTemplates[0].level = 2;
        m.levelEnemyTemplates[0].enemyTemplate = brute;
    });
    eng::GameObject* seat = eng::CreateGameObject("Seat");
    // The parent is moved and scaled so that a pose taken as local would end up somewhere else in
    // the world.
    seat->GetTransform().SetPosition({0, 1, 0});
    seat->GetTransform().SetLocalScale({0.5f, 0.5f, 0.5f});
    events.Clear();

    GameEventBus::Publish(EnemySpawnRequestedEvent(2, &seat->GetTransform()));
    auto* enemy = eng::FindFirst<EnemyTraitController>();
    ASSERT_NE(enemy, nullptr);
    const eng::Transform& placed = enemy->GetTransform();
    EXPECT_EQ(placed.GetParent(), &seat->GetTransform());
    // Position and rotation are kept in world space, while the scale is copied as a local value.
    // To stand at (1, 0, 4) under this seat, the enemy's local position must be (2, -2, 8); its
    // local scale of 2 then gives a world scale of 1.
    EXPECT_NEAR(glm::distance(placed.Position(), eng::Vec3(1, 0, 4)), 0.0f, 1e-5f);
    EXPECT_NEAR(placed.EulerAngles().y, 180.0f, 1e-3f);
    EXPECT_NEAR(placed.LocalScale().x, 2.0f, 1e-6f);
    EXPECT_FALSE(enemy->ActiveTraits().empty());  // generated on spawn although not on enable
    EXPECT_EQ(events.Entries().back().json, R"({"type":"EnemySpawnedEvent","Level":2,"Enemy":"Brute"})");

    // No entry names level 1, so the default template is used. A null parent is allowed, and the
    // direct call returns the new object.
    eng::GameObject* other = run->SpawnEnemyForLevel(1, nullptr);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetName(), "Fallback");
}

TEST_F(GameGlobalManagerTest, ALevelWithoutAnEnemyTemplateWarnsAndStillAnnouncesTheSpawn) {
    CreateRunState();
    events.Clear();
    // The requested level of -3 is raised to 1 before use, as both the warning and the event show.
    // The spawned event still goes out, with a null enemy, so a listener waiting for an answer
    // gets one.
    GameEventBus::Publish(EnemySpawnRequestedEvent(-3, nullptr));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "No enemy prefab configured for level 1."));
    EXPECT_EQ(events.Of("EnemySpawnedEvent"), (Types{R"({"type":"EnemySpawnedEvent","Level":1,"Enemy":null})"}));
}

TEST_F(GameGlobalManagerTest, TalismansOfWonLevelsUnlockAndTheCurrentOneShowsLocked) {
    std::vector<Talisman*> charms;
    // All five start unlocked, so each locked state seen later was set by the run state.
    for (int i = 0; i < 5; ++i) charms.push_back(CreateTalisman("Charm" + std::to_string(i + 1), Effect::RevivePlayerOnce, true));
    // Disabled before the run state exists, to see whether applying the unlock states resets it.
    charms[0]->DisableByEnemy();
    GameGlobalManager* run = CreateRunState([&](GameGlobalManager& m) {
        m.currentLevel = 3;
        m.completedLevelCount = 4;  // more than the run has left behind: only levels 1 and 2 count
        for (Talisman* charm : charms) m.levelTalismans.emplace_back(charm);
        // Places in the list are levels counted from 1. The gap at index 4 is level 5 and pushes
        // the fifth charm to level 6.
        m.levelTalismans.insert(m.levelTalismans.begin() + 4, eng::Ref<Talisman>());
    });
    Step();
    // The fifth charm sits behind an empty place, at level 6.
    const bool unlocked[] = {true, true, false, false, false};
    // Levels 1 and 2 lie behind the current level 3 and are unlocked. Level 3 is shown but still
    // locked, and what comes later is neither shown nor unlocked.
    const bool visible[] = {true, true, true, false, false};
    for (std::size_t i = 0; i < charms.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(charms[i]->IsUnlocked(), unlocked[i]);
        EXPECT_EQ(charms[i]->IsDisplayVisible(), visible[i]);
    }
    EXPECT_TRUE(charms[0]->IsEnemyDisabled());  // unchanged state keeps its enemy disable
    EXPECT_EQ(run->CurrentLevelTalisman(), charms[2]);
    // Level 0 lies before the list and level 7 after its six places. Both answer null, just like
    // the empty place at level 5.
    EXPECT_EQ(run->GetTalismanForLevel(0), nullptr);
    EXPECT_EQ(run->GetTalismanForLevel(5), nullptr);  // an empty place
    EXPECT_EQ(run->GetTalismanForLevel(6), charms[4]);
    EXPECT_EQ(run->GetTalismanForLevel(7), nullptr);
}
