/*
 * Checks how a spawner turns level data into a row of shell objects and a matching list of shell
 * kinds. Each test fills a config with combination sets, calls SpawnLevelBullets and reads back
 * names, kinds, counts, level and positions. The config picks a random combination among those of
 * the level's set that can spawn something, so tests that depend on the draw repeat it. The
 * objects and the list of kinds have separate lifetimes: the objects can be destroyed while the
 * kinds stay for the reload.
 */
#include <gtest/gtest.h>

#include <set>

#include "shotgun/BulletSpawner.h"
#include "EngineTest.h"
#include "RunStateHelpers.h"

namespace {

using K = ShotGunShellKind;
using Kinds = std::vector<ShotGunShellKind>;

// Gives each test an empty config and three templates: two with a shell identity and one without,
// so that both sources of a shell's kind can be tried. The spawner's own levelConfig is not set
// here; tests pass the config in or assign it themselves.
class BulletSpawnerTest : public EngineTest {
protected:
    BulletSpawnerTest() {
        liveShell = Shell("LiveShell", K::Live);
        blankShell = Shell("BlankShell", K::Blank);
        plainShell = eng::CreateTemplate("PlainShell");  // no identity: the entry's kind counts
        spawner = eng::CreateGameObject("Spawner")->AddComponent<BulletSpawner>();
        config = engine.Adopt(std::make_unique<LevelBulletSpawnConfig>());
    }
    static eng::GameObject* Shell(const char* name, K kind) {
        eng::GameObject* shell = eng::CreateTemplate(name);
        shell->AddComponent<ShotGunShellIdentity>()->shellKind = kind;
        return shell;
    }
    // The kind defaults to Live and matters only for a template without an identity, as the
    // identity takes precedence.
    static BulletSpawnEntry Entry(eng::GameObject* shell, int count, K kind = K::Live) {
        BulletSpawnEntry entry;
        entry.bulletTemplate = shell;
        entry.count = count;
        entry.shellKind = kind;
        return entry;
    }
    // Returns the set stored in the config, because the local one has been moved from by then.
    LevelBulletSpawnCombinationSet& AddSet(int level, std::vector<BulletSpawnCombination> combinations) {
        LevelBulletSpawnCombinationSet set;
        set.level = level;
        set.bulletCombinations = std::move(combinations);
        config->levelBulletCombinations.push_back(std::move(set));
        return config->levelBulletCombinations.back();
    }
    static BulletSpawnCombination Combination(std::string name, std::vector<BulletSpawnEntry> entries) {
        BulletSpawnCombination combination;
        combination.name = std::move(name);
        combination.bulletEntries = std::move(entries);
        return combination;
    }
    std::vector<std::string> SpawnedNames() const {
        std::vector<std::string> names;
        for (const auto& shell : spawner->SpawnedBullets()) names.push_back(eng::NameOf(shell));
        return names;
    }

    eng::GameObject* liveShell = nullptr;
    eng::GameObject* blankShell = nullptr;
    eng::GameObject* plainShell = nullptr;
    BulletSpawner* spawner = nullptr;
    LevelBulletSpawnConfig* config = nullptr;
};

}  // namespace

TEST_F(BulletSpawnerTest, SpawnsARowInDataOrderAndSkipsEntriesWithoutATemplate) {
    // Of the six entries three produce shells: 2 live, 1 plain and 1 blank, so 4 in all. The entry
    // without a template adds nothing despite its count of 3, and counts of 0 and -1 add nothing
    // either.
    AddSet(1, {Combination("Mixed", {Entry(liveShell, 2), Entry(nullptr, 3), Entry(plainShell, 1, K::EmpoweredLive),
                                     Entry(blankShell, 0), Entry(blankShell, -1), Entry(blankShell, 1)})});
    spawner->xSpacing = 0.5f;
    // The x checks below are local to the root. The row starts at a world point, so a turned root
    // could give the first shell a local x other than 0.
    spawner->spawnedBulletsRootWorldYRotation = 0.0f;
    spawner->SpawnLevelBullets(config, 1);
    EXPECT_EQ(SpawnedNames(), (std::vector<std::string>{"LiveShell", "LiveShell", "PlainShell", "BlankShell"}));
    EXPECT_EQ(spawner->SpawnedShellKinds(), (Kinds{K::Live, K::Live, K::EmpoweredLive, K::Blank}));
    // Two Live shells and the EmpoweredLive one, which counts as live too.
    EXPECT_EQ(spawner->SpawnedLiveShellCount(), 3);
    EXPECT_EQ(spawner->SpawnedBlankShellCount(), 1);
    EXPECT_EQ(spawner->SpawnedCombinationName(), "Mixed");
    // Local x is 0, 0.5, 1 and 1.5: the skipped entries leave no gaps in the row.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(spawner->SpawnedBullets()[static_cast<std::size_t>(i)]->GetTransform().LocalPosition().x, 0.5f * i, 1e-6f);
}

TEST_F(BulletSpawnerTest, ShellIdentityWinsOverTheEntryKind) {
    eng::GameObject* electric = Shell("ElectricShell", K::Electric);
    // The entry says Blank while the template says Electric. If the entry won, the blank count
    // below would be 2; as it is, Electric raises neither count.
    AddSet(1, {Combination("Sparks", {Entry(electric, 2, K::Blank)})});
    spawner->SpawnLevelBullets(config, 1);
    EXPECT_EQ(spawner->SpawnedShellKinds(), (Kinds{K::Electric, K::Electric}));
    EXPECT_EQ(spawner->SpawnedLiveShellCount(), 0);
    EXPECT_EQ(spawner->SpawnedBlankShellCount(), 0);
}

TEST_F(BulletSpawnerTest, OnlyTheFirstSetOfALevelIsUsed) {
    AddSet(3, {Combination("First", {Entry(liveShell, 1)})});
    AddSet(3, {Combination("Second", {Entry(blankShell, 1)})});
    // Repeated because combinations are drawn at random: one spawn could give "First" by luck even
    // if both sets were in the draw.
    for (int i = 0; i < 20; ++i) {
        spawner->SpawnLevelBullets(config, 3);
        ASSERT_EQ(spawner->SpawnedCombinationName(), "First");
    }
    const LevelBulletSpawnCombinationSet* set = nullptr;
    ASSERT_TRUE(config->TryGetLevelBulletCombinationSet(3, set));
    EXPECT_EQ(set, &config->LevelBulletCombinations()[0]);
    // The pointer still holds the set found above, so the null check shows that a failed lookup
    // clears it.
    EXPECT_FALSE(config->TryGetLevelBulletCombinationSet(2, set));
    EXPECT_EQ(set, nullptr);
}

TEST_F(BulletSpawnerTest, ACombinationIsDrawnAmongTheSpawnableOnes) {
    AddSet(1, {Combination("A", {Entry(liveShell, 1)}), Combination("Empty", {Entry(liveShell, 0), Entry(nullptr, 2)}),
               Combination("B", {Entry(blankShell, 1)})});
    std::set<std::string> drawn;
    // If A and B are equally likely, the chance that 40 draws miss one of them is about 2 in a
    // trillion. "Empty" must not turn up at all, since neither of its entries can produce a shell.
    for (int i = 0; i < 40; ++i) {
        const BulletSpawnCombination* selected = nullptr;
        const std::vector<BulletSpawnEntry>* entries = config->ResolveRandomBulletEntries(1, selected);
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(entries, &selected->bulletEntries);  // the list itself
        drawn.insert(selected->name);
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"A", "B"}));
}

TEST_F(BulletSpawnerTest, NothingSpawnableLeavesTheRowEmptyWithoutAMessage) {
    // Covers both ways a combination can be unspawnable: a count of zero with a template, and a
    // count of 2 without one.
    AddSet(1, {Combination("Zeros", {Entry(liveShell, 0)}), Combination("NoTemplates", {Entry(nullptr, 2)})});
    spawner->SpawnLevelBullets(config, 1);
    EXPECT_EQ(spawner->SpawnedShellCount(), 0);
    EXPECT_EQ(spawner->SpawnedCombinationName(), "");
    // The level is recorded even though no shell came of it, unlike a spawn without a config,
    // which leaves it at 0.
    EXPECT_EQ(spawner->SpawnedLevel(), 1);
    spawner->SpawnLevelBullets(config, 2);  // no set for the level
    EXPECT_EQ(spawner->SpawnedShellCount(), 0);
    const BulletSpawnCombination* selected = nullptr;
    EXPECT_EQ(config->ResolveRandomBulletEntries(0, selected), nullptr);
    EXPECT_EQ(config->ResolveRandomBulletEntries(-2), nullptr);
    // Covers every call above: an empty draw and a level without a set are both silent, whereas a
    // missing config logs a warning.
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 0);
}

TEST_F(BulletSpawnerTest, LevelsBelowOneSpawnForLevelOne) {
    AddSet(1, {Combination("One", {Entry(liveShell, 1)})});
    for (int level : {0, -2}) {
        spawner->SpawnLevelBullets(config, level);
        EXPECT_EQ(spawner->SpawnedLevel(), 1);
        EXPECT_EQ(spawner->SpawnedCombinationName(), "One");
    }
}

TEST_F(BulletSpawnerTest, SpawnsForTheRunStateLevelOrLevelOneWithoutIt) {
    AddSet(1, {Combination("One", {Entry(liveShell, 1)})});
    AddSet(2, {Combination("Two", {Entry(blankShell, 1)})});
    spawner->levelConfig = config;
    spawner->SpawnLevelBullets();
    EXPECT_EQ(spawner->SpawnedCombinationName(), "One");
    // The argument-free call is made once before and once after the run state exists, with the
    // same config, so the level can only have come from the run state.
    CreateRunState([](GameGlobalManager& m) { m.currentLevel = 2; });
    spawner->SpawnLevelBullets();
    EXPECT_EQ(spawner->SpawnedLevel(), 2);
    EXPECT_EQ(spawner->SpawnedCombinationName(), "Two");
}

TEST_F(BulletSpawnerTest, WithoutAConfigItWarnsAndSpawnsNothing) {
    // The spawner's levelConfig stays unset here, so the null argument below has no config to fall
    // back on. The first spawn puts two shells in the row for the failing call to clear.
    AddSet(1, {Combination("One", {Entry(liveShell, 2)})});
    spawner->SpawnLevelBullets(config, 1);
    spawner->SpawnLevelBullets(nullptr, 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Bullet spawner has no level config assigned."));
    EXPECT_EQ(spawner->SpawnedShellCount(), 0);  // the previous row was cleared first
    EXPECT_EQ(spawner->SpawnedLevel(), 0);
}

TEST_F(BulletSpawnerTest, WithoutClearingASecondSpawnAppendsAndItsRowStartsAgain) {
    AddSet(1, {Combination("Pair", {Entry(liveShell, 1), Entry(blankShell, 1)})});
    spawner->clearExistingBeforeSpawn = false;
    spawner->spawnedBulletsRootWorldYRotation = 0.0f;
    spawner->SpawnLevelBullets(config, 1);
    spawner->SpawnLevelBullets(config, 1);
    EXPECT_EQ(spawner->SpawnedShellKinds(), (Kinds{K::Live, K::Blank, K::Live, K::Blank}));
    EXPECT_EQ(spawner->SpawnedLiveShellCount(), 2);
    EXPECT_EQ(spawner->SpawnedBlankShellCount(), 2);
    const auto& shells = spawner->SpawnedBullets();
    // The third shell is the first of the second row and lies exactly where the first row began.
    // Positions count from the start of each spawn, not from the shells already there.
    EXPECT_EQ(shells[0]->GetTransform().LocalPosition(), shells[2]->GetTransform().LocalPosition());
    EXPECT_EQ(shells[0]->GetTransform().GetParent(), shells[3]->GetTransform().GetParent());  // one root
}

TEST_F(BulletSpawnerTest, TheRowHangsUnderTheBoxTurnedToItsYawAndStartsAtTheWorldPoint) {
    AddSet(1, {Combination("Pair", {Entry(liveShell, 2)})});
    // The box is both pitched and turned, so the checks can tell which angles the root takes from
    // its parent and which it sets itself.
    eng::GameObject* box = eng::CreateGameObject("AmmoBox");
    box->GetTransform().SetPosition({2, 1, 0});
    box->GetTransform().SetRotation(eng::Euler(10, 90, 0));
    spawner->SetSpawnedBulletsParent(&box->GetTransform());
    // A name of nothing but spaces counts as no name, and the root gets "SpawnedBulletsRoot"
    // instead.
    spawner->spawnedBulletsRootName = "  ";
    spawner->initialSpawnPosition = {2, 1.1f, 0.3f};
    spawner->spawnRotation = {0, 0, 90};
    spawner->SpawnLevelBullets(config, 1);

    const eng::Transform* root = spawner->SpawnedBullets()[0]->GetTransform().GetParent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "SpawnedBulletsRoot");
    EXPECT_EQ(root->GetParent(), &box->GetTransform());
    EXPECT_NEAR(glm::distance(root->LocalPosition(), eng::Vec3(0.0f)), 0.0f, 1e-6f);
    // The pitch of 10 comes from the box, but the box's yaw of 90 is replaced by 28, the spawner's
    // default world yaw, which this test leaves alone.
    EXPECT_NEAR(root->EulerAngles().x, 10.0f, 1e-3f);
    EXPECT_NEAR(root->EulerAngles().y, 28.0f, 1e-3f);
    const eng::Transform& first = spawner->SpawnedBullets()[0]->GetTransform();
    const eng::Transform& second = spawner->SpawnedBullets()[1]->GetTransform();
    // The start is a world position: the box's place and tilt do not shift it, although the shell
    // is a descendant of the box.
    EXPECT_NEAR(glm::distance(first.Position(), eng::Vec3(2, 1.1f, 0.3f)), 0.0f, 1e-5f);
    // The next shell lies one default spacing of 0.12 along the root's own right axis, so the row
    // turns with the root.
    EXPECT_NEAR(glm::distance(second.Position() - first.Position(), root->Right() * 0.12f), 0.0f, 1e-5f);
    EXPECT_NEAR(first.LocalEulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(BulletSpawnerTest, DestroyingTheEntitiesKeepsTheKindsForTheReload) {
    AddSet(1, {Combination("Pair", {Entry(liveShell, 1), Entry(blankShell, 1)})});
    spawner->SpawnLevelBullets(config, 1);
    // Taken while the objects still exist, so that the references can show afterwards that the
    // shell and its root are gone.
    eng::Ref<eng::GameObject> first = spawner->SpawnedBullets()[0];
    eng::Ref<eng::Transform> root = &first->GetTransform().GetParent()->GetGameObject().GetTransform();
    spawner->DestroySpawnedBulletEntities();
    Step();
    EXPECT_FALSE(first);
    EXPECT_FALSE(root);
    EXPECT_EQ(spawner->SpawnedBulletCount(), 0);
    // Kinds, counts and the combination name outlive the objects, while SpawnedBulletCount follows
    // the objects and drops to 0. Only ClearSpawnedBullets, called below, resets the rest.
    EXPECT_EQ(spawner->SpawnedShellKinds(), (Kinds{K::Live, K::Blank}));
    EXPECT_EQ(spawner->SpawnedLiveShellCount(), 1);
    EXPECT_EQ(spawner->SpawnedCombinationName(), "Pair");
    spawner->ClearSpawnedBullets();
    EXPECT_EQ(spawner->SpawnedShellCount(), 0);
    EXPECT_EQ(spawner->SpawnedLiveShellCount(), 0);
    EXPECT_EQ(spawner->SpawnedBlankShellCount(), 0);
    EXPECT_EQ(spawner->SpawnedLevel(), 0);
    EXPECT_EQ(spawner->SpawnedCombinationName(), "");
}
