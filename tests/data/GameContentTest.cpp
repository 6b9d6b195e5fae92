/*
 * Builds the shell templates, enemy templates, run state and bullet spawner from GameContent and
 * checks that together they make a playable run of five levels. The tests follow the run level by
 * level: the data loads without warnings, shell kinds and enemies arrive in a set progression, and
 * the rewards add up. The fixture is built anew for each test, so spawned shells, dealt damage and
 * earned gold do not carry over.
 */
#include <gtest/gtest.h>

#include <set>

#include "shotgun/BulletSpawner.h"
#include "enemy/EnemyTraitController.h"
#include "EngineTest.h"
#include "EventLog.h"
#include "data/GameContent.h"
#include "run/GameGlobalManager.h"
#include "RunStateHelpers.h"
#include "core/Random.h"

namespace {

using K = ShotGunShellKind;

class GameContentTest : public EngineTest {
protected:
    GameContentTest() {
        // Shell templates come first because the level data refers to them by name, and an entry
        // naming an unknown template is dropped with a warning.
        GameContent::CreateShellTemplates();
        enemies = GameContent::CreateEnemyTemplates();
        // The callback passes on the enemies list, so the list has to be filled before the run
        // state is created.
        runState = CreateRunState([&](GameGlobalManager& m) { GameContent::ConfigureRunState(m, enemies); });
        spawner = eng::CreateGameObject("Spawner")->AddComponent<BulletSpawner>();
        GameContent::ConfigureBulletSpawner(*spawner);
    }
    // Index 0 belongs to level 1, so a level's template sits at level - 1.
    std::vector<eng::GameObject*> enemies;
    GameGlobalManager* runState = nullptr;
    BulletSpawner* spawner = nullptr;
};

}  // namespace

TEST_F(GameContentTest, AllFiveLevelsLoadWithoutAWarning) {
    // The loading took place in the fixture's constructor, so its warnings are already in the log
    // at this point.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
    ASSERT_TRUE(spawner->levelConfig);
    for (int level = 1; level <= GameContent::LevelCount; ++level) {
        SCOPED_TRACE(level);
        const LevelBulletSpawnCombinationSet* set = nullptr;
        // The lookup reports success and hands the set back through its second argument. The
        // assertion stops the test before a null set is dereferenced.
        ASSERT_TRUE(spawner->levelConfig->TryGetLevelBulletCombinationSet(level, set));
        EXPECT_GE(set->BulletCombinations().size(), 2u);
        EXPECT_LE(set->BulletCombinations().size(), 3u);
        for (const BulletSpawnCombination& combination : set->BulletCombinations()) {
            EXPECT_TRUE(combination.HasSpawnableEntries()) << combination.name;
            for (const BulletSpawnEntry& entry : combination.bulletEntries)
                EXPECT_EQ(entry.ResolveShellKind(), entry.shellKind) << "the data names the template's own kind";
        }
        EXPECT_GE(runState->levelRewardConfig->GetGoldReward(level), 1);
    }
}

TEST_F(GameContentTest, NewShellKindsJoinLevelByLevel) {
    // Kinds that may appear on each level: live and blank first, then empowered, healing, electric.
    const std::set<K> allowed[] = {{K::Live, K::Blank},
                                   {K::Live, K::Blank, K::EmpoweredLive},
                                   {K::Live, K::Blank, K::EmpoweredLive, K::Healing},
                                   {K::Live, K::Blank, K::EmpoweredLive, K::Healing, K::Electric},
                                   {K::Live, K::Blank, K::EmpoweredLive, K::Healing, K::Electric}};
    // Level 5 brings no new kind, so Electric stands there a second time.
    const K newcomer[] = {K::Live, K::EmpoweredLive, K::Healing, K::Electric, K::Electric};
    for (int level = 1; level <= GameContent::LevelCount; ++level) {
        SCOPED_TRACE(level);
        std::set<K> seen;
        // A single supply may leave the newcomer out, so thirty are pooled before asking whether
        // it turned up.
        for (int supply = 0; supply < 30; ++supply) {
            spawner->SpawnLevelBullets(spawner->levelConfig.Get(), level);
            const std::vector<K>& kinds = spawner->SpawnedShellKinds();
            seen.insert(kinds.begin(), kinds.end());
            // Every supply holds at least one shell that hurts and one blank, and fits the box.
            EXPECT_GE(spawner->SpawnedLiveShellCount(), 1);
            EXPECT_GE(spawner->SpawnedBlankShellCount(), 1);
            EXPECT_LE(spawner->SpawnedShellCount(), 11);
        }
        for (K kind : seen) EXPECT_TRUE(allowed[level - 1].count(kind)) << ToString(kind);
        EXPECT_TRUE(seen.count(newcomer[level - 1])) << ToString(newcomer[level - 1]);
    }
}

TEST_F(GameContentTest, EachEnemyHasItsOwnNameHealthAndTraits) {
    ASSERT_EQ(enemies.size(), 5u);
    std::set<std::string> names;
    int previousHealth = 0;
    // These traits are fixed per level; the counts below may be higher, and the rest varies with
    // the seed. Level 4 has three traits of which Demon is certain, while levels 2 and 5 are fully
    // determined.
    const std::vector<std::set<EnemyTrait>> mustHave = {
        {}, {EnemyTrait::Magician}, {EnemyTrait::Greedy}, {EnemyTrait::Demon}, {EnemyTrait::DoubleFaced}};
    const std::size_t traitCounts[] = {0, 1, 2, 3, 1};
    for (int level = 1; level <= GameContent::LevelCount; ++level) {
        SCOPED_TRACE(level);
        runState->SetCurrentLevel(level);
        const std::string name = runState->GetCharacterDisplayName(GameCharacter::Enemy);
        EXPECT_TRUE(names.insert(name).second) << name;
        // Never weaker than the last; traits and shells make up the rest of the difficulty.
        EXPECT_GE(runState->EnemyMaxHealth(), previousHealth);
        previousHealth = runState->EnemyMaxHealth();
        EXPECT_EQ(runState->GetEnemyTemplateForLevel(level), enemies[static_cast<std::size_t>(level - 1)]);
        for (std::uint64_t seed = 1; seed <= 20; ++seed) {
            // Seeding before each spawn makes the roll repeatable, so a failing seed can be
            // replayed on its own.
            eng::GameRandom().Seed(seed);
            eng::GameObject* enemy = runState->SpawnEnemyForLevel(level, nullptr);
            const auto& traits = enemy->GetComponent<EnemyTraitController>()->ActiveTraits();
            EXPECT_EQ(traits.size(), traitCounts[level - 1]);
            for (EnemyTrait trait : mustHave[static_cast<std::size_t>(level - 1)])
                EXPECT_NE(std::find(traits.begin(), traits.end(), trait), traits.end()) << ToString(trait);
            const auto has = [&](EnemyTrait trait) { return std::find(traits.begin(), traits.end(), trait) != traits.end(); };
            // These two traits exclude each other. Level 4 has two slots beside Demon, enough for
            // both to be rolled together if nothing prevented it.
            EXPECT_FALSE(has(EnemyTrait::Frenzy) && has(EnemyTrait::DoubleFaced));
            // Removed at once, so that the hundred enemies spawned here do not pile up in the
            // scene.
            engine.DestroyImmediate(enemy);
        }
    }
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(GameContentTest, WinningEveryLevelPaysTheWholeRewardTable) {
    Step();
    EventLog events;
    int expectedGold = runState->PlayerGold();
    for (int level = 1; level <= GameContent::LevelCount; ++level) {
        SCOPED_TRACE(level);
        expectedGold += runState->levelRewardConfig->GetGoldReward(level);
        // Both resets come before the damage: the blow equals the enemy's current health, which
        // must be above zero, and the previous death must be cleared for the next one to count.
        runState->RestoreCharacterHealth(GameCharacter::Enemy);
        runState->ResetDeathResolution();
        runState->DamageCharacter(GameCharacter::Enemy, runState->EnemyCurrentHealth());
        EXPECT_EQ(runState->PlayerGold(), expectedGold);
        EXPECT_EQ(runState->CompletedLevelCount(), level);
    }
    // Six terms for five levels: the extra one is the starting gold, 40 in total. The literal pins
    // the reward table itself, since the loop above reads its expectations from the same table.
    EXPECT_EQ(runState->PlayerGold(), 5 + 5 + 6 + 7 + 8 + 9);
    EXPECT_EQ(events.Count("VictoryRewardGrantedEvent"), 5);
}
