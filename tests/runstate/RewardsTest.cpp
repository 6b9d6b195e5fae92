/*
 * Checks how the run state turns finished levels and chosen rewards into gold, health, shop prices
 * and progress. The tests build a run through CreateRunState, whose callback sets fields on the
 * GameGlobalManager, then act on it by damage, a direct call or an event on the bus. Most then
 * compare the run's getters with the events the log recorded. The log is cleared between setup and
 * the action, because the expected lists name exact events in exact order.
 */
#include <gtest/gtest.h>

#include <climits>

#include "EngineTest.h"
#include "enemy/EnemyTraitController.h"
#include "EventLog.h"
#include "run/GameGlobalManager.h"
#include "run/LevelRewardConfig.h"
#include "RunStateHelpers.h"

namespace {

using Types = std::vector<std::string>;
using Effect = Talisman::TalismanEffect;
using R = RoguelikeRewardId;

class RewardsTest : public EngineTest {
protected:
    // The entries are appended as given, so a test can pass duplicate levels. Ownership goes to
    // the engine through Adopt, and the tests keep a plain pointer.
    LevelRewardConfig* Rewards(std::vector<std::pair<int, int>> entries) {
        auto config = std::make_unique<LevelRewardConfig>();
        for (auto [level, gold] : entries) config->levelRewards.push_back(LevelRewardEntry{level, gold});
        return engine.Adopt(std::move(config));
    }
    // Announces a choice on the bus, as opposed to calling ApplyRoguelikeReward directly. The
    // announcement itself is logged too, so expected event lists begin with
    // RoguelikeRewardSelectedEvent.
    void Select(R id) { GameEventBus::Publish(RoguelikeRewardSelectedEvent(RoguelikeRewardInfo(id), 0)); }
    EventLog events;
};

}  // namespace

TEST_F(RewardsTest, GoldPerLevelTakesTheFirstEntryOfTheLevel) {
    // Level 2 is listed twice, with 0 before 9. The answer 0 shows that a zero entry ends the
    // search like any other.
    LevelRewardConfig* config = Rewards({{1, 3}, {2, 0}, {2, 9}, {3, 5}});
    EXPECT_EQ(config->GetGoldReward(1), 3);
    EXPECT_EQ(config->GetGoldReward(2), 0);
    EXPECT_EQ(config->GetGoldReward(3), 5);
    // Levels without an entry pay 0, and so do zero and negative levels.
    EXPECT_EQ(config->GetGoldReward(4), 0);
    EXPECT_EQ(config->GetGoldReward(0), 0);
    EXPECT_EQ(config->GetGoldReward(-1), 0);
}

TEST_F(RewardsTest, TheEnemysFirstDeathPaysTheRewardAndMovesToTheNextLevelInOrder) {
    std::vector<Talisman*> charms{CreateTalisman("Charm1", Effect::RevivePlayerOnce, false),
                                  CreateTalisman("Charm2", Effect::RevivePlayerOnce, false)};
    GameGlobalManager* run = CreateRunState([&](GameGlobalManager& m) {
        m.levelRewardConfig = Rewards({{1, 4}, {2, 6}});
        // The first entry keeps its default maximum health, which the health event below shows to
        // be 3.
        m.levelEnemyTemplates.resize(2);
        m.levelEnemyTemplates[0].level = 1;
        m.levelEnemyTemplates[0].enemyName = "Gatekeeper";
        m.levelEnemyTemplates[1].level = 2;
        m.levelEnemyTemplates[1].enemyName = "Warden";
        m.levelEnemyTemplates[1].maxHealth = 5;
        for (Talisman* charm : charms) m.levelTalismans.emplace_back(charm);
    });
    Step();
    EXPECT_TRUE(charms[0]->IsDisplayVisible());
    EXPECT_FALSE(charms[1]->IsDisplayVisible());
    events.Clear();
    // Three points are exactly the first enemy's full health, so this one call kills it and
    // completes level 1.
    run->DamageCharacter(GameCharacter::Enemy, 3);
    // The order matters here: the gold is paid before the victory is announced, and the level
    // moves on after that.
    EXPECT_EQ(events.Types(), (Types{"CharacterHealthChangedEvent", "CharacterDiedEvent", "PlayerGoldChangedEvent",
                                     "VictoryRewardGrantedEvent", "LevelProgressChangedEvent", "ShopRefreshPriceChangedEvent"}));
    EXPECT_EQ(events.Entries()[0].json, HealthJson("Enemy", 0, 3, -3, "Gatekeeper"));
    // The run starts with 3 gold and level 1 pays 4, giving a total of 7 and a change of 4.
    EXPECT_EQ(events.Entries()[2].json, GoldJson(7, 4));
    EXPECT_EQ(events.Entries()[3].json, R"({"type":"VictoryRewardGrantedEvent","Reward":{"CompletedLevel":1,"Gold":4}})");
    EXPECT_EQ(events.Entries()[4].json, R"({"type":"LevelProgressChangedEvent","CurrentLevel":2,"CompletedLevelCount":1})");
    EXPECT_EQ(events.Entries()[5].json, R"({"type":"ShopRefreshPriceChangedEvent","GoldCost":1})");
    EXPECT_EQ(run->LastVictoryReward().CompletedLevel, 1);
    EXPECT_EQ(run->LastVictoryReward().Gold, 4);
    // The next enemy's numbers are in place; the flow refills it when it sits down.
    EXPECT_EQ(run->EnemyMaxHealth(), 5);
    EXPECT_EQ(run->EnemyCurrentHealth(), 0);
    EXPECT_EQ(run->GetCharacterDisplayName(GameCharacter::Enemy), "Warden");
    // The charms follow the levels in list order: finishing level 1 unlocks the first and brings
    // the second into view, still locked.
    EXPECT_TRUE(charms[0]->IsUnlocked());
    EXPECT_TRUE(charms[1]->IsDisplayVisible());
    EXPECT_FALSE(charms[1]->IsUnlocked());
}

TEST_F(RewardsTest, WithoutARewardTableTheVictoryPaysNothingButIsStillAnnounced) {
    GameGlobalManager* run = CreateRunState();
    events.Clear();
    run->CompleteCurrentLevel();
    EXPECT_EQ(events.Count("PlayerGoldChangedEvent"), 0);
    // The victory event is published even with nothing to pay, and carries a Gold of 0.
    EXPECT_EQ(events.Of("VictoryRewardGrantedEvent"),
              (Types{R"({"type":"VictoryRewardGrantedEvent","Reward":{"CompletedLevel":1,"Gold":0}})"}));
}

TEST_F(RewardsTest, CompletingALevelNeverLowersTheCompletedCount) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) {
        // A count ahead of the level: finishing level 2 must leave the 5 alone while the level
        // still goes to 3.
        m.currentLevel = 2;
        m.completedLevelCount = 5;
    });
    run->CompleteCurrentLevel();
    EXPECT_EQ(run->CompletedLevelCount(), 5);
    EXPECT_EQ(run->CurrentLevel(), 3);
}

TEST_F(RewardsTest, GoldAndMaximumHealthRewards) {
    GameGlobalManager* run = CreateRunState();
    // Health below the maximum shows that raising the maximum does not heal: the event reads 2 of
    // 4 with a change of 0.
    run->SetCharacterHealth(GameCharacter::Player, 2);
    events.Clear();
    Select(R::AddGold4);
    Select(R::IncreasePlayerMaxHealth1);
    EXPECT_EQ(events.Types(), (Types{"RoguelikeRewardSelectedEvent", "PlayerGoldChangedEvent", "RoguelikeRewardSelectedEvent",
                                     "CharacterHealthChangedEvent"}));
    EXPECT_EQ(events.Entries()[1].json, GoldJson(7, 4));
    EXPECT_EQ(events.Entries()[3].json, HealthJson("Player", 2, 4, 0, "Player"));
}

TEST_F(RewardsTest, HealingRewardGoesThroughTheTalismansAndStopsAtTheMaximum) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.playerMaxHealth = 5; });
    events.Clear();
    run->ApplyRoguelikeReward(R::HealPlayer2);  // at full health
    // Healing at full health changes nothing, so no health event is published.
    EXPECT_TRUE(events.Entries().empty());
    Talisman* charm = CreateTalisman("Charm", Effect::FiftyPercentExtraHealing);
    // A chance of 1 makes the extra healing certain, which keeps the numbers below fixed.
    charm->extraHealingChance = 1.0f;
    run->SetCharacterHealth(GameCharacter::Player, 1);
    events.Clear();
    run->ApplyRoguelikeReward(R::HealPlayer2);
    run->ApplyRoguelikeReward(R::HealPlayer2);
    // The first heal gives 2 plus 1 extra, from 1 to 4. The second would reach 7 but stops at 5,
    // so its reported change is 1, the amount really gained.
    EXPECT_EQ(events.Of("CharacterHealthChangedEvent"),
              (Types{HealthJson("Player", 4, 5, 3, "Player"), HealthJson("Player", 5, 5, 1, "Player")}));
}

TEST_F(RewardsTest, AFreeRefreshLastsUntilTheLevelChanges) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.currentLevel = 4; });
    events.Clear();
    EXPECT_EQ(run->GetEffectiveShopRefreshGoldCost(1), 1);
    // A negative cost is raised to 0, so a refresh cannot pay the player.
    EXPECT_EQ(run->GetEffectiveShopRefreshGoldCost(-3), 0);
    Select(R::FreeShopRefreshThisLevel);
    EXPECT_TRUE(run->HasFreeShopRefreshForCurrentLevel());
    EXPECT_EQ(run->GetEffectiveShopRefreshGoldCost(5), 0);
    run->CompleteCurrentLevel();
    EXPECT_FALSE(run->HasFreeShopRefreshForCurrentLevel());
    EXPECT_EQ(run->GetEffectiveShopRefreshGoldCost(5), 5);
    // One event comes from gaining the free refresh and one from the level change that ends it.
    // The second carries the regular price of 1.
    EXPECT_EQ(events.Of("ShopRefreshPriceChangedEvent"), (Types{R"({"type":"ShopRefreshPriceChangedEvent","GoldCost":0})",
                                                               R"({"type":"ShopRefreshPriceChangedEvent","GoldCost":1})"}));
}

TEST_F(RewardsTest, TheInstantKillRewardWaitsSilentlyForADamagingShell) {
    // With 6 health a hit for 1 would leave the enemy alive, so reaching 0 proves the instant
    // kill.
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.enemyMaxHealth = 6; });
    events.Clear();
    Select(R::NextDamagingShellInstantKill);
    EXPECT_EQ(events.Types(), (Types{"RoguelikeRewardSelectedEvent"}));
    GameEventBus::Publish(ShotGunHitResolvedEvent(ShotGunShellKind::Live, ShotGunFireEffectContext::PlayerShootsEnemy,
                                                  GameCharacter::Enemy, 1));
    EXPECT_EQ(run->EnemyCurrentHealth(), 0);
}

TEST_F(RewardsTest, RemovingATraitPicksAnEnemyThatHasTraits) {
    CreateRunState();
    auto* bare = eng::CreateGameObject("Bare")->AddComponent<EnemyTraitController>();
    bare->ClearActiveTraits();
    events.Clear();
    Select(R::RemoveRandomEnemyTrait);
    EXPECT_EQ(events.Types(), (Types{"RoguelikeRewardSelectedEvent"}));  // no traits anywhere: nothing

    eng::GameObject* go = eng::CreateGameObject("Thief");
    // The object is inactive while the component is added, so the trait pool is filled before the
    // controller is switched on.
    go->SetActive(false);
    auto* thief = go->AddComponent<EnemyTraitController>();
    thief->traitPool = {EnemyTrait::Thief};
    go->SetActive(true);
    events.Clear();
    Select(R::RemoveRandomEnemyTrait);
    // The bare controller is still in the scene, so the choice has to pass over it. The event
    // names the controller by its object, here the same word as the trait.
    EXPECT_EQ(events.Of("EnemyTraitRemovedEvent"),
              (Types{R"({"type":"EnemyTraitRemovedEvent","TraitController":"Thief","Trait":"Thief"})"}));
    EXPECT_TRUE(thief->ActiveTraits().empty());
}

TEST_F(RewardsTest, UnknownRewardsDoNothing) {
    GameGlobalManager* run = CreateRunState();
    events.Clear();
    // Both numbers are cast to ids for which the run has no effect: no event follows and the gold
    // stays at 3.
    run->ApplyRoguelikeReward(static_cast<R>(0));
    run->ApplyRoguelikeReward(static_cast<R>(9));
    EXPECT_TRUE(events.Entries().empty());
    EXPECT_EQ(run->PlayerGold(), 3);
}

TEST_F(RewardsTest, GoldStopsAtItsBoundInsteadOfWrappingAround) {
    struct Case {
        const char* what;
        int initialGold;
        int reward;  // paid for level 1; 0 for none
        R selected;  // applied after the level
        int gold;
    };
    constexpr int Max = GameGlobalManager::MaxPlayerGold;
    // The ordinary case adds up to 3 + 4 + 4 = 11. The others would pass the bound and must end
    // exactly on it; INT_MAX added to 3 would not even fit an int. The last one selects healing,
    // which adds no gold, so the bound must already hold for the starting purse.
    const Case cases[] = {
        {"a huge reward", 3, INT_MAX, R::AddGold4, Max},
        {"a reward onto a full purse", Max, 5, R::AddGold4, Max},
        {"four more at the bound", Max - 2, 0, R::AddGold4, Max},
        {"an ordinary reward", 3, 4, R::AddGold4, 11},
        {"a huge starting purse", INT_MAX, 0, R::HealPlayer2, Max},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameGlobalManager* run = CreateRunState([&](GameGlobalManager& m) {
            m.initialPlayerGold = c.initialGold;
            if (c.reward > 0) m.levelRewardConfig = Rewards({{1, c.reward}});
        });
        Step();
        // Kills the first enemy, whose default health is 3, so the level reward is paid before the
        // selected one.
        run->DamageCharacter(GameCharacter::Enemy, 3);
        Select(c.selected);
        EXPECT_EQ(run->PlayerGold(), c.gold);
        eng::Destroy(&run->GetGameObject());  // the next case brings its own run
        Step();
    }
}
