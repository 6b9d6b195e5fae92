/*
 * Checks how an enemy's traits are drawn and what each trait does once game events reach it. A
 * test builds an enemy on an inactive object, sets its fields and activates it, which draws the
 * traits; it then publishes events and compares the run state, the altered modifier or the event
 * log with results worked out by hand. Draws come from the shared game random generator, so a test
 * that compares exact draws seeds it first. The last test pins the talisman rules that Demon and
 * Regeneration lean on.
 */
#include <gtest/gtest.h>

#include <set>

#include "enemy/EnemyTraitController.h"
#include "EngineTest.h"
#include "EventLog.h"
#include "run/GameGlobalManager.h"
#include "RunStateHelpers.h"
#include "items/UsableItem.h"
#include "core/Random.h"

namespace {

using T = EnemyTraitController::EnemyTrait;
using Traits = std::vector<EnemyTrait>;
using K = ShotGunShellKind;
using C = ShotGunFireEffectContext;
using Types = std::vector<std::string>;
using Effect = Talisman::TalismanEffect;

class EnemyTraitControllerTest : public EngineTest {
protected:
    // An enemy with exactly these traits (nothing is drawn).
    EnemyTraitController* Enemy(Traits traits, const std::string& name = "Enemy") {
        // The configure lambda captures traits by reference, which is fine because Generated runs
        // it before this call returns. A trait count of 0 keeps the guaranteed traits, since the
        // count is a target to fill up to and not a cap.
        return Generated(name, [&](EnemyTraitController& c) {
            c.guaranteedTraits = traits;
            c.traitCount = 0;
        });
    }
    // Runs configure on the new component between creation and activation, so whatever it writes
    // is in place when the traits are drawn. The lambda can set any public field, which is why
    // tests of the draw itself use this directly and the others go through Enemy.
    template <class Configure>
    EnemyTraitController* Generated(const std::string& name, Configure configure) {
        eng::GameObject* go = eng::CreateGameObject(name);
        // Must come before AddComponent: activation draws the traits, so on an active object they
        // could be drawn from the default fields before configure has run.
        go->SetActive(false);
        auto* controller = go->AddComponent<EnemyTraitController>();
        configure(*controller);
        go->SetActive(true);
        return controller;
    }
    // Stands in for a finished shot: the hit character follows from the context and the damage
    // starts at the base value for the shell, so any difference seen later in the log comes from
    // the traits or talismans that handled the event.
    static void Resolve(K kind, C context) {
        GameEventBus::Publish(
            ShotGunHitResolvedEvent(kind, context, GetHitCharacter(context), ShotGunShellRules::GetBaseDamage(kind)));
    }
    // The modifier is a named object because subscribers change it in place; the kind is read back
    // after Publish, when they have all had their turn. With no trait involved it comes back as it
    // went in.
    static K Fire(K kind, C context) {
        ShotGunShellFiredModifier fired(kind, context);
        GameEventBus::Publish(fired);
        return fired.ShellKind;
    }
    // Asks for permission only. It does not use the item, so a test that wants a use to count must
    // publish UsableItemUsedEvent itself.
    static bool RequestUse(UsableItem* item) {
        UsableItemUseRequest request(item);
        GameEventBus::Publish(request);
        return request.CanUse;
    }
    EventLog events;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Drawing traits

TEST_F(EnemyTraitControllerTest, FrenzyAndDoubleFacedNeverComeTogether) {
    // Collects what was drawn over 40 seeds. Each single draw must give one trait, but both must
    // turn up in the end, which rules out a draw that favours a fixed one of the pair.
    std::set<EnemyTrait> drawn;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        eng::GameRandom().Seed(seed);
        EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) {
            c.traitCount = 2;
            c.traitPool = {T::Frenzy, T::DoubleFaced};
        });
        // Two traits are asked for and two are in the pool, yet the first one drawn shuts out the
        // other, so the set stays one short of its target. Stopping here on a wrong size also
        // protects the index 0 access below.
        ASSERT_EQ(enemy->ActiveTraits().size(), 1u);
        drawn.insert(enemy->ActiveTraits()[0]);
        // Removed at once so that enemies from earlier seeds do not stay in the world beside the
        // next one.
        engine.DestroyImmediate(&enemy->GetGameObject());
    }
    EXPECT_EQ(drawn, (std::set<EnemyTrait>{T::Frenzy, T::DoubleFaced}));
    // The relation has to hold in both directions, because either trait may be drawn first, and a
    // trait does not exclude itself.
    EXPECT_TRUE(EnemyTraitController::AreMutuallyExclusive(T::Frenzy, T::DoubleFaced));
    EXPECT_TRUE(EnemyTraitController::AreMutuallyExclusive(T::DoubleFaced, T::Frenzy));
    EXPECT_FALSE(EnemyTraitController::AreMutuallyExclusive(T::Frenzy, T::Frenzy));
    EXPECT_FALSE(EnemyTraitController::AreMutuallyExclusive(T::Thief, T::Demon));
}

TEST_F(EnemyTraitControllerTest, AGuaranteedTraitRemovesItsExclusiveFromTheCandidates) {
    EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) {
        // The list is taken in order: the first DoubleFaced is kept, the second is a duplicate and
        // is dropped, and Frenzy is refused because DoubleFaced is already held.
        c.guaranteedTraits = {T::DoubleFaced, T::DoubleFaced, T::Frenzy};
        c.traitCount = 7;
    });
    const Traits& traits = enemy->ActiveTraits();
    EXPECT_EQ(traits.front(), T::DoubleFaced);
    EXPECT_EQ(std::set<EnemyTrait>(traits.begin(), traits.end()),
              (std::set<EnemyTrait>{T::Regeneration, T::Thief, T::Greedy, T::Demon, T::DoubleFaced, T::Magician}));
    // The set comparison above would hide a repeat, so the size is checked too. A target of 7 ends
    // at 6, as Frenzy is the one trait that cannot join.
    EXPECT_EQ(traits.size(), 6u);
    // Refused for two different reasons: Frenzy is excluded by DoubleFaced, while Thief is already
    // in the set.
    EXPECT_FALSE(enemy->CanAddTrait(T::Frenzy));
    EXPECT_FALSE(enemy->CanAddTrait(T::Thief));
}

TEST_F(EnemyTraitControllerTest, AnExcludedCandidateNeverCostsADraw) {
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        eng::GameRandom().Seed(seed);
        // A second generator with the same seed predicts the controller's draws. Both must make
        // the same calls in the same order, or the comparison at the end of the loop fails.
        eng::Random expected(seed);
        EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) {
            c.guaranteedTraits = {T::DoubleFaced};
            c.traitPool = {T::Frenzy, T::Thief, T::Greedy};
            c.traitCount = 3;
        });
        // Frenzy left the candidates with DoubleFaced: one draw from [Thief, Greedy], one from the rest.
        Traits candidates{T::Thief, T::Greedy};
        // The upper bound is exclusive, so this gives 0 or 1. If it gives 1, Greedy is taken first
        // and index 1 - 1 = 0 leaves Thief for last.
        const int first = expected.Range(0, 2);
        const Traits order{T::DoubleFaced, candidates[static_cast<std::size_t>(first)], candidates[static_cast<std::size_t>(1 - first)]};
        // The result is known in advance, as one candidate remains, but the call keeps this
        // generator in step with the controller, which draws for the last candidate as well.
        expected.Range(0, 1);
        EXPECT_EQ(enemy->ActiveTraits(), order);
        // Equal next values show that both generators stand at the same point. Had Frenzy been
        // drawn and then rejected, the game generator would be ahead.
        EXPECT_EQ(eng::GameRandom().NextUInt(), expected.NextUInt());
        engine.DestroyImmediate(&enemy->GetGameObject());
    }
}

TEST_F(EnemyTraitControllerTest, GuaranteedTraitsCountTowardsTheTargetAndDrawNothing) {
    eng::GameRandom().Seed(7);
    eng::Random untouched(7);
    EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) {
        // Two guaranteed traits exceed the target of 1. Both stay, in the order given, and there
        // is nothing left to draw.
        c.guaranteedTraits = {T::Thief, T::Greedy};
        c.traitCount = 1;
    });
    EXPECT_EQ(enemy->ActiveTraits(), (Traits{T::Thief, T::Greedy}));
    // Matches the first value of an untouched generator with the same seed, so building the enemy
    // used up no random numbers.
    EXPECT_EQ(eng::GameRandom().NextUInt(), untouched.NextUInt());
}

TEST_F(EnemyTraitControllerTest, RandomTraitsComeFromThePoolWithoutRepeats) {
    for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        eng::GameRandom().Seed(seed);
        EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) {
            c.traitCount = 3;
            // Five entries but three different traits. With a target of 3, a repeated trait would
            // take up a place and leave the set below with fewer than three members.
            c.traitPool = {T::Thief, T::Thief, T::Regeneration, T::Magician, T::Regeneration};
        });
        const Traits& traits = enemy->ActiveTraits();
        EXPECT_EQ(std::set<EnemyTrait>(traits.begin(), traits.end()),
                  (std::set<EnemyTrait>{T::Thief, T::Regeneration, T::Magician}));
        engine.DestroyImmediate(&enemy->GetGameObject());
    }
}

TEST_F(EnemyTraitControllerTest, TheSameSeedDrawsTheSameTraits) {
    const auto draw = [&](std::uint64_t seed) {
        eng::GameRandom().Seed(seed);
        EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) { c.traitCount = 3; });
        // Copied out by value, because the enemy that owns the set is destroyed on the next line.
        Traits traits = enemy->ActiveTraits();
        engine.DestroyImmediate(&enemy->GetGameObject());
        return traits;
    };
    EXPECT_EQ(draw(99), draw(99));
}

TEST_F(EnemyTraitControllerTest, DrawnTraitsAreLoggedWhenAsked) {
    Generated("Enemy", [](EnemyTraitController& c) {
        c.guaranteedTraits = {T::Magician, T::Greedy};
        c.traitCount = 0;
        c.logGeneratedTraits = true;
    });
    // Has logging off, so the exact comparison of all info messages also proves that this enemy
    // adds none.
    Enemy({T::Thief});  // not asked
    EXPECT_EQ(log.Messages(eng::LogLevel::Info), (std::vector<std::string>{"Enemy traits: Magician, Greedy"}));
}

TEST_F(EnemyTraitControllerTest, ActivationDrawsANewSetAndSpawningOnlyWhenNoneWasDrawn) {
    EnemyTraitController* enemy = Generated("Enemy", [](EnemyTraitController& c) {
        c.traitCount = 1;
        c.traitPool = {T::Thief};
    });
    EXPECT_EQ(enemy->ActiveTraits(), (Traits{T::Thief}));
    enemy->traitPool = {T::Greedy};
    // The pool has just changed to Greedy, but a set already exists, so this call leaves Thief in
    // place. Only the deactivation and reactivation below make the new pool count.
    enemy->EnsureTraitsGenerated();
    EXPECT_EQ(enemy->ActiveTraits(), (Traits{T::Thief}));
    enemy->GetGameObject().SetActive(false);
    enemy->GetGameObject().SetActive(true);
    EXPECT_EQ(enemy->ActiveTraits(), (Traits{T::Greedy}));
    enemy->ClearActiveTraits();  // cleared for good: nothing is drawn lazily
    EXPECT_FALSE(enemy->IsActiveTraitSetReady());
    EXPECT_TRUE(enemy->ActiveTraits().empty());
}

TEST_F(EnemyTraitControllerTest, RemovingARandomTraitPublishesIt) {
    EnemyTraitController* enemy = Enemy({T::Thief, T::Greedy}, "Boss");
    // Clears the log so that the counts below cover the removals alone.
    events.Clear();
    EXPECT_TRUE(enemy->RemoveRandomActiveTrait());
    EXPECT_TRUE(enemy->RemoveRandomActiveTrait());
    // The set is empty after two removals; the call reports false and publishes nothing, which the
    // final count of two entries confirms.
    EXPECT_FALSE(enemy->RemoveRandomActiveTrait());
    const Types removed = events.Of("EnemyTraitRemovedEvent");
    ASSERT_EQ(removed.size(), 2u);
    // Compared as a set because the removal order is random.
    EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
              (std::set<std::string>{R"({"type":"EnemyTraitRemovedEvent","TraitController":"Boss","Trait":"Thief"})",
                                     R"({"type":"EnemyTraitRemovedEvent","TraitController":"Boss","Trait":"Greedy"})"}));
    EXPECT_EQ(events.Entries().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// Damage

TEST_F(EnemyTraitControllerTest, FrenzyHitsHarderAndHurtsTheEnemyAsMuch) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.enemyMaxHealth = 5; });
    Enemy({T::Frenzy});
    events.Clear();
    Resolve(K::Live, C::EnemyShootsPlayer);
    // The order matters: the damage is raised in the modifier step before the player's health
    // changes, and the recoil on the enemy follows once the hit has been applied.
    EXPECT_EQ(events.Types(), (Types{"ShotGunHitResolvedEvent", "ShotGunHitModifier", "CharacterHealthChangedEvent",
                                     "ShotGunHitAppliedEvent", "CharacterHealthChangedEvent"}));
    EXPECT_EQ(events.Entries()[1].json, HitJson("ShotGunHitModifier", "Live", "EnemyShootsPlayer", "Player", 2));
    EXPECT_EQ(events.Entries()[2].json, HealthJson("Player", 1, 3, -2, "Player"));
    // The recoil equals the raised damage, not the base: a live shell deals 1, Frenzy makes it 2,
    // and the enemy falls from 5 to 3.
    EXPECT_EQ(events.Entries()[4].json, HealthJson("Enemy", 3, 5, -2, "Enemy"));
    // Only the enemy's shots at the player.
    events.Clear();
    Resolve(K::Live, C::PlayerShootsPlayer);
    EXPECT_EQ(events.Of("ShotGunHitModifier"), (Types{HitJson("ShotGunHitModifier", "Live", "PlayerShootsPlayer", "Player", 1)}));
    EXPECT_EQ(run->EnemyCurrentHealth(), 3);
}

TEST_F(EnemyTraitControllerTest, FrenzyRecoilAfterKillingThePlayerDoesNotWinTheLevel) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) { m.enemyMaxHealth = 2; });
    Enemy({T::Frenzy});
    // At 1 health the player dies from the hit of 2, and the recoil of 2 then takes the enemy from
    // 2 to 0. Both die from one shot, with the player first.
    run->SetCharacterHealth(GameCharacter::Player, 1);
    events.Clear();
    Resolve(K::Live, C::EnemyShootsPlayer);
    EXPECT_EQ(events.Of("CharacterDiedEvent"), (Types{DiedJson("Player", true), DiedJson("Enemy", false)}));
    // An enemy death normally leads towards a reward, so the test makes sure that one after the
    // player's death grants none and does not advance the level.
    EXPECT_EQ(events.Count("VictoryRewardGrantedEvent"), 0);
    EXPECT_EQ(run->CurrentLevel(), 1);
}

TEST_F(EnemyTraitControllerTest, DoubleFacedDoublesEveryHitOnThePlayer) {
    struct Case {
        K kind;
        C context;
        int damage;
    };
    // The cases share one run and deal the player 6 + 2 + 2 = 10 in total, so 20 health keeps the
    // player alive to the last of them.
    CreateRunState([](GameGlobalManager& m) { m.playerMaxHealth = 20; });
    Enemy({T::DoubleFaced});
    // Who fires does not matter, only who is hit: shots by either side at the player are doubled,
    // a live shot at the enemy keeps its 1, and shells with no damage stay at 0.
    const Case cases[] = {{K::EmpoweredLive, C::PlayerShootsPlayer, 6}, {K::Live, C::EnemyShootsPlayer, 2},
                          {K::Electric, C::EnemyShootsPlayer, 2},      {K::Live, C::PlayerShootsEnemy, 1},
                          {K::Blank, C::EnemyShootsPlayer, 0},         {K::Healing, C::PlayerShootsPlayer, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << ToString(c.kind) << " " << ToString(c.context));
        events.Clear();
        Resolve(c.kind, c.context);
        EXPECT_EQ(events.Of("ShotGunHitAppliedEvent"), (Types{HitJson("ShotGunHitAppliedEvent", ToString(c.kind), ToString(c.context),
                                                                      ToString(GetHitCharacter(c.context)), c.damage)}));
    }
}

TEST_F(EnemyTraitControllerTest, DoubleFacedLetsThePlayerTakeTwoRewards) {
    Enemy({T::DoubleFaced});
    // The trait raises the count to at least 2 and does not add to it: 0 and 1 become 2, while 3
    // and 5 pass through unchanged.
    for (auto [given, expected] : {std::pair{1, 2}, std::pair{0, 2}, std::pair{2, 2}, std::pair{3, 3}, std::pair{5, 5}}) {
        RoguelikeRewardSelectionCountModifier count(given);
        GameEventBus::Publish(count);
        EXPECT_EQ(count.SelectionCount, expected) << given;
    }
}

TEST_F(EnemyTraitControllerTest, ThiefTakesOneGoldPerDamagingEnemyShotAtThePlayer) {
    GameGlobalManager* run = CreateRunState([](GameGlobalManager& m) {
        // The player takes three live hits here, which would use up the default health of 3, so
        // the maximum is raised to keep death out of the test.
        m.playerMaxHealth = 9;
        m.initialPlayerGold = 1;
    });
    Enemy({T::Thief});
    // None of these three may cost gold: the blank deals no damage, the second shot is the
    // player's own, and the third hits the enemy.
    Resolve(K::Blank, C::EnemyShootsPlayer);
    Resolve(K::Live, C::PlayerShootsPlayer);
    Resolve(K::Live, C::EnemyShootsEnemy);
    EXPECT_EQ(run->PlayerGold(), 1);
    events.Clear();
    Resolve(K::Live, C::EnemyShootsPlayer);
    Resolve(K::Live, C::EnemyShootsPlayer);  // no gold left: nothing more
    // A single event, down to 0 with a change of -1, shows that the second hit neither takes gold
    // below zero nor reports a change of nothing.
    EXPECT_EQ(events.Of("PlayerGoldChangedEvent"), (Types{GoldJson(0, -1)}));
}

// ---------------------------------------------------------------------------------------------
// Shells, items, reloads

TEST_F(EnemyTraitControllerTest, MagicianTurnsAboutHalfOfTheEnemyBlanksLive) {
    Enemy({T::Magician});
    // Fixes the sequence of draws, so the measured share is the same on each run and the tolerance
    // cannot fail by chance.
    eng::GameRandom().Seed(2024);
    constexpr int Shots = 4000;
    int converted = 0;
    for (int i = 0; i < Shots; ++i) {
        // Alternates the target, as the trait goes by who fires and not by who is hit.
        const C context = i % 2 ? C::EnemyShootsPlayer : C::EnemyShootsEnemy;
        const K fired = Fire(K::Blank, context);
        ASSERT_TRUE(fired == K::Blank || fired == K::Live);
        converted += fired == K::Live;
    }
    // With 4000 shots at one half, the standard deviation of the share is about 0.008, so 0.03
    // leaves nearly four of them on each side.
    EXPECT_NEAR(static_cast<double>(converted) / Shots, 0.5, 0.03);
    // Everything outside the rule passes unchanged: blanks fired by the player, and enemy shells
    // that are not blank. Repeating it 200 times makes a conversion by chance very unlikely to
    // slip through.
    for (int i = 0; i < 200; ++i) {
        ASSERT_EQ(Fire(K::Blank, C::PlayerShootsEnemy), K::Blank);
        ASSERT_EQ(Fire(K::Blank, C::PlayerShootsPlayer), K::Blank);
        ASSERT_EQ(Fire(K::Healing, C::EnemyShootsPlayer), K::Healing);
        ASSERT_EQ(Fire(K::Live, C::EnemyShootsEnemy), K::Live);
    }
}

TEST_F(EnemyTraitControllerTest, MagicianChanceBoundsAreExact) {
    EnemyTraitController* magician = Enemy({T::Magician});
    eng::GameRandom().Seed(5);
    for (auto [chance, expected] : {std::pair{0.0f, K::Blank}, std::pair{1.0f, K::Live}}) {
        // Set on an enemy that is already active, so the chance has to be read at each shot and
        // not stored when the trait is drawn.
        magician->magicianLiveShellChance = chance;
        for (int i = 0; i < 300; ++i) ASSERT_EQ(Fire(K::Blank, C::EnemyShootsPlayer), expected) << chance;
    }
}

TEST_F(EnemyTraitControllerTest, GreedyAllowsThreeItemUses) {
    auto* item = eng::CreateGameObject("Pill")->AddComponent<UsableItem>();
    EnemyTraitController* greedy = Enemy({T::Greedy});
    for (int use = 0; use < 3; ++use) {
        ASSERT_TRUE(RequestUse(item)) << use;
        // The count goes up with this event, not with the request. Three uses pass and the fourth
        // request is refused.
        GameEventBus::Publish(UsableItemUsedEvent(item));
    }
    EXPECT_FALSE(RequestUse(item));
    EXPECT_FALSE(RequestUse(item));  // refused requests do not count
    // Greedy is the only trait held, so the random removal is sure to take it, and the limit goes
    // with it.
    greedy->RemoveRandomActiveTrait();
    EXPECT_TRUE(RequestUse(item));
    // A new set starts counting from 0.
    greedy->guaranteedTraits = {T::Greedy};
    greedy->traitCount = 0;
    greedy->GenerateTraits();
    EXPECT_TRUE(RequestUse(item));
}

TEST_F(EnemyTraitControllerTest, GreedyNeverLiftsAnotherVeto) {
    struct Veto {
        static void Refuse(UsableItemUseRequest& request) { request.CanUse = false; }
    };
    // No use has been counted, so Greedy has no objection of its own. A handler that assigned its
    // own verdict to CanUse, instead of only clearing it, could turn this refusal back into a
    // permission.
    EventSubscription veto = GameEventBus::Subscribe<UsableItemUseRequest>(&Veto::Refuse);
    auto* item = eng::CreateGameObject("Pill")->AddComponent<UsableItem>();
    Enemy({T::Greedy});
    EXPECT_FALSE(RequestUse(item));
}

TEST_F(EnemyTraitControllerTest, RegenerationHealsTheEnemyAfterEachReload) {
    GameGlobalManager* run = CreateRunState();
    Talisman* charm = CreateTalisman("Charm", Effect::FiftyPercentExtraHealing);
    // A sure bonus would turn a heal of 1 into 2 if it reached the enemy, so the expected change
    // of exactly 1 shows that the talisman stays out of it.
    charm->extraHealingChance = 1.0f;  // never changes the enemy's healing
    Enemy({T::Regeneration});
    run->SetCharacterHealth(GameCharacter::Enemy, 1);
    events.Clear();
    // Both reload events are sent but one heal is expected. Health goes from 1 to 2 of 3, so a
    // second heal would still have room and would show up in the log.
    GameEventBus::Publish(ReloadCompletedEvent());
    GameEventBus::Publish(ReloadStartedEvent());
    EXPECT_EQ(events.Of("CharacterHealthChangedEvent"), (Types{HealthJson("Enemy", 2, 3, 1, "Enemy")}));
}

TEST_F(EnemyTraitControllerTest, DemonDisablesOneUnlockedTalismanPerReload) {
    Talisman* locked = CreateTalisman("Locked", Effect::RevivePlayerOnce, false);
    Talisman* first = CreateTalisman("First", Effect::RevivePlayerOnce);
    Talisman* second = CreateTalisman("Second", Effect::RevivePlayerOnce);
    EnemyTraitController* demon = Enemy({T::Demon, T::Thief});
    std::set<std::string> disabled;
    for (int reload = 0; reload < 30; ++reload) {
        GameEventBus::Publish(ReloadStartedEvent());
        EXPECT_FALSE(locked->IsEnemyDisabled());
        // Exactly one of the two is disabled after each reload, so the previous choice must be
        // re-enabled before or as the next is made; otherwise both would soon be off.
        ASSERT_NE(first->IsEnemyDisabled(), second->IsEnemyDisabled());
        disabled.insert(first->IsEnemyDisabled() ? "First" : "Second");
    }
    EXPECT_EQ(disabled, (std::set<std::string>{"First", "Second"}));
    // A disabled talisman saves no one.
    GameGlobalManager* run = CreateRunState();
    Talisman* off = first->IsEnemyDisabled() ? first : second;
    Talisman* on = off == first ? second : first;
    // Locked so that the disabled talisman is the only one left that could revive the player. The
    // 3 damage empties the default health, and it stays at 0.
    on->SetUnlocked(false);
    run->DamageCharacter(GameCharacter::Player, 3);
    EXPECT_EQ(run->PlayerCurrentHealth(), 0);
    on->SetUnlocked(true);

    // Losing the trait re-enables at once; a trait set without Demon leaves the talismans alone.
    while (demon->HasTrait(T::Demon)) demon->RemoveRandomActiveTrait();
    EXPECT_FALSE(off->IsEnemyDisabled());
    GameEventBus::Publish(ReloadStartedEvent());
    EXPECT_FALSE(first->IsEnemyDisabled());
    EXPECT_FALSE(second->IsEnemyDisabled());
}

TEST_F(EnemyTraitControllerTest, ClearingTheTraitsOfADemonReEnablesItsTalismanSilently) {
    Talisman* charm = CreateTalisman("Charm", Effect::RevivePlayerOnce);
    EnemyTraitController* demon = Enemy({T::Demon});
    GameEventBus::Publish(ReloadStartedEvent());
    ASSERT_TRUE(charm->IsEnemyDisabled());
    events.Clear();
    // Unlike a random removal, clearing the set publishes no event, but it still has to undo the
    // disabling, or the talisman would stay off with no trait left to release it.
    demon->ClearActiveTraits();
    EXPECT_FALSE(charm->IsEnemyDisabled());
    EXPECT_TRUE(events.Entries().empty());
}

TEST_F(EnemyTraitControllerTest, AnEnemyWithoutTraitsChangesNothing) {
    CreateRunState();
    auto* item = eng::CreateGameObject("Pill")->AddComponent<UsableItem>();
    EnemyTraitController* plain = Enemy({});
    // An empty set counts as not ready, even though the enemy has been through activation.
    EXPECT_FALSE(plain->IsActiveTraitSetReady());
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(RequestUse(item));
    EXPECT_EQ(Fire(K::Blank, C::EnemyShootsPlayer), K::Blank);
    RoguelikeRewardSelectionCountModifier count(1);
    GameEventBus::Publish(count);
    EXPECT_EQ(count.SelectionCount, 1);
    events.Clear();
    EXPECT_FALSE(plain->RemoveRandomActiveTrait());
    EXPECT_TRUE(events.Entries().empty());
}

// ---------------------------------------------------------------------------------------------
// Talisman rules the traits rely on

TEST_F(EnemyTraitControllerTest, OnlyAnUnlockedTalismanCanBeDisabledAndLockingClearsIt) {
    Talisman* charm = CreateTalisman("Charm", Effect::FiftyPercentExtraHealing, false);
    // Ignored while the talisman is locked. The flag is not kept for later either, since unlocking
    // would then bring up a talisman that is already disabled.
    charm->DisableByEnemy();
    EXPECT_FALSE(charm->IsEnemyDisabled());
    charm->SetUnlocked(true);
    charm->DisableByEnemy();
    EXPECT_TRUE(charm->IsEnemyDisabled());
    EXPECT_FALSE(charm->IsEffectActive());
    charm->extraHealingChance = 1.0f;
    // The chance is 1, so the extra point would be certain if the effect were active; the amount
    // staying at 1 is due to the disabling alone.
    EXPECT_EQ(charm->ModifyHealingAmount(GameCharacter::Player, 1), 1);
    charm->SetUnlocked(false);
    EXPECT_FALSE(charm->IsEnemyDisabled());
    charm->SetUnlocked(true);
    // Locking cleared the flag for good, so unlocking restores the effect and 1 becomes 2. A heal
    // of 0 gains nothing, and the enemy's healing is left as it is.
    EXPECT_EQ(charm->ModifyHealingAmount(GameCharacter::Player, 1), 2);
    EXPECT_EQ(charm->ModifyHealingAmount(GameCharacter::Player, 0), 0);
    EXPECT_EQ(charm->ModifyHealingAmount(GameCharacter::Enemy, 1), 1);
}
