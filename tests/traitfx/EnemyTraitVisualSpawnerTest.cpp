/*
 * Exercises EnemyTraitVisualSpawner, which turns an enemy's active traits into cloned props placed
 * on spawn points, and observes it through its public fields, SpawnedVisuals() and events on
 * GameEventBus. The fixture supplies an enemy with two traits, two templates and three points
 * under a scaled table. Its spawners wake with start-up spawning off unless a test turns it on, so
 * a test usually triggers the work by calling SpawnVisuals or publishing an event. Destruction is
 * deferred to the end of the frame: tests read IsDestroyPending right after a call and need Step()
 * before references turn empty. Expected poses are computed from the same offsets that For()
 * writes into each entry.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "enemy/EnemyTraitController.h"
#include "enemy/EnemyTraitVisualInstance.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "EngineTest.h"
#include "ExpectVec.h"
#include "interaction/FocusableObject.h"
#include "core/Engine.h"

using eng::Euler;
using eng::Quat;
using eng::Vec3;
using T = EnemyTraitController::EnemyTrait;
using Traits = std::vector<EnemyTrait>;
using Entry = EnemyTraitVisualSpawner::TraitVisualEntry;

namespace {

// Compares the angle between the two rotations instead of their components, so a single tolerance
// covers a turn about any axis.
void ExpectSameRotation(Quat actual, Quat expected) { EXPECT_NEAR(eng::QuatAngle(actual, expected), 0.0f, 0.05f); }

// Writes the names of the visuals it sits on as they are destroyed.
std::vector<std::string> destroyedNames;
// It sits on the templates, so every clone carries a copy, and the order in which clones die can
// be read back from the shared vector.
class DestroyRecorder : public eng::ComponentBase<DestroyRecorder> {
protected:
    void OnDestroy() override { destroyedNames.push_back(GetGameObject().GetName()); }
};

// Holds the scene that the tests share. The enemy's trait order fixes the indexes used throughout:
// visual 0 is the thief's and visual 1 the magician's, unless a test changes the entries or the
// enemy.
class EnemyTraitVisualSpawnerTest : public EngineTest {
protected:
    EnemyTraitVisualSpawnerTest() {
        // The vector has file scope and outlives each fixture, so names left by an earlier test
        // would otherwise turn up in the order comparisons.
        destroyedNames.clear();
        enemy = Enemy("Enemy", {T::Thief, T::Magician});
        enemy->GetTransform().SetPositionAndRotation({0.0f, 1.0f, 3.0f}, Euler(0.0f, 180.0f, 0.0f));
        // A scale other than 1 matters because visuals are parented to the enemy by default: the
        // checks can then tell the local scale that was written from the world scale that results.
        enemy->GetTransform().SetLocalScale(Vec3(1.5f));
        thiefTemplate = Template("ThiefProp");
        magicianTemplate = Template("MagicianProp");
        // The table is scaled, so a point's world scale differs from its local one.
        eng::GameObject* table = eng::CreateGameObject("Table");
        table->GetTransform().SetLocalScale(Vec3(2.0f));
        // Each point gets its own position and yaw, so a visual on the wrong point fails the pose
        // check. For i = 2 the local x is 0.6 and the yaw 60 degrees. With two traits, the third
        // point stays free.
        for (int i = 0; i < 3; ++i) {
            eng::GameObject* point = eng::CreateGameObject("Point" + std::to_string(i), &table->GetTransform());
            point->GetTransform().SetLocalPosition({0.3f * static_cast<float>(i), 0.4f, 1.0f});
            point->GetTransform().SetLocalRotation(Euler(0.0f, 20.0f * static_cast<float>(i + 1), 10.0f));
            point->GetTransform().SetLocalScale({1.0f, 0.5f, 1.0f});
            points.emplace_back(&point->GetTransform());
        }
    }

    // An enemy with exactly these traits, drawn when it wakes.
    static EnemyTraitController* Enemy(const std::string& name, Traits traits) {
        eng::GameObject* go = eng::CreateGameObject(name);
        // Inactive while it is filled in, because the traits are drawn on waking; fields set after
        // that would come too late for the draw.
        go->SetActive(false);
        auto* controller = go->AddComponent<EnemyTraitController>();
        controller->guaranteedTraits = std::move(traits);
        // A count of zero adds no random traits to the guaranteed ones, so both the set and its
        // order are fixed.
        controller->traitCount = 0;
        go->SetActive(true);
        return controller;
    }
    // Clones keep the template's name, which is how Names() and destroyedNames tell the props
    // apart. Each template in a test therefore needs a distinct name.
    static eng::GameObject* Template(const std::string& name) {
        eng::GameObject* prop = eng::CreateTemplate(name);
        prop->AddComponent<DestroyRecorder>();
        return prop;
    }
    // Every entry gets the fixture's offsets, so ExpectAtPose and ExpectAtLocalPose hold for
    // whichever entry produced the visual. A null template is accepted, for the test of incomplete
    // entries.
    Entry For(EnemyTrait trait, eng::GameObject* visualTemplate) const {
        Entry entry;
        entry.trait = trait;
        entry.visualTemplate = visualTemplate;
        entry.localPositionOffset = offset;
        entry.localEulerOffset = eulerOffset;
        entry.localScale = scale;
        return entry;
    }
    // Configured before it wakes, as a scene authors it; not started yet.
    template <class Configure>
    EnemyTraitVisualSpawner* Spawner(Configure configure, eng::Transform* parent = nullptr) {
        eng::GameObject* go = eng::CreateGameObject("TraitVisuals", parent);
        go->SetActive(false);
        auto* spawner = go->AddComponent<EnemyTraitVisualSpawner>();
        // Set before configure runs, so a callback can still turn it back on, as the controller
        // lookup test does.
        spawner->spawnOnStart = false;
        configure(*spawner);
        go->SetActive(true);
        return spawner;
    }
    // Shows the test enemy's two traits on the three points.
    EnemyTraitVisualSpawner* TableSpawner(const std::function<void(EnemyTraitVisualSpawner&)>& alsoConfigure = {}) {
        // Capturing by reference is fine here because Spawner calls the lambda before it returns.
        // The enemy and points are read at that moment, so a test that swaps the enemy must do so
        // before calling TableSpawner.
        return Spawner([&](EnemyTraitVisualSpawner& s) {
            s.traitController = enemy;
            s.spawnPoints = points;
            s.traitVisuals = {For(T::Thief, thiefTemplate), For(T::Magician, magicianTemplate)};
            // Runs after the defaults, so the callback can override any of them, such as the
            // controller. The check is needed because calling an empty std::function throws.
            if (alsoConfigure) alsoConfigure(s);
        });
    }

    // at() throws on a bad index, so a missing visual fails the test instead of reading past the
    // end of the list.
    static eng::GameObject* Visual(const EnemyTraitVisualSpawner& spawner, std::size_t index) {
        return spawner.SpawnedVisuals().at(index).Get();
    }
    static std::vector<std::string> Names(const EnemyTraitVisualSpawner& spawner) {
        std::vector<std::string> names;
        // An object that is only waiting to be destroyed still gives its name; the placeholder
        // appears once the reference has turned empty.
        for (const auto& visual : spawner.SpawnedVisuals()) names.push_back(visual ? visual->GetName() : "(gone)");
        return names;
    }
    // The entry's offsets applied to a pose.
    void ExpectAtPose(const eng::GameObject& visual, const eng::Transform& pose) const {
        const eng::Transform& t = visual.GetTransform();
        // TransformPoint also applies the pose's scale. A point under the table has world scale
        // (2, 1, 2), so the offset (0.05, 0.1, -0.02) becomes (0.1, 0.1, -0.04) before it is
        // rotated and moved.
        ExpectVecNear(t.Position(), pose.TransformPoint(offset));
        // The offset stands on the right of the product, so it turns the visual about the pose's
        // own axes, not the world's.
        ExpectSameRotation(t.Rotation(), pose.Rotation() * Euler(eulerOffset));
        // On a table point this is (2, 1, 2) times (0.5, 2, 1), which gives (1, 2, 2). The enemy's
        // own 1.5 is not divided out when the visual is parented to it.
        ExpectVecNear(t.LocalScale(), pose.LossyScale() * scale);
    }
    // The case where no pose is available: the entry's offsets are then the plain local values
    // under the parent, and the parent's scale is not multiplied in.
    void ExpectAtLocalPose(const eng::GameObject& visual, const eng::Transform& parent) const {
        const eng::Transform& t = visual.GetTransform();
        EXPECT_EQ(t.GetParent(), &parent);
        ExpectVecNear(t.LocalPosition(), offset);
        ExpectSameRotation(t.LocalRotation(), Euler(eulerOffset));
        ExpectVecNear(t.LocalScale(), scale);
    }

    // The components of the offsets differ from each other and from the neutral values, so a
    // dropped or swapped axis shows up in the comparisons.
    const Vec3 offset{0.05f, 0.1f, -0.02f};
    const Vec3 eulerOffset{0.0f, 45.0f, 15.0f};
    const Vec3 scale{0.5f, 2.0f, 1.0f};
    EnemyTraitController* enemy = nullptr;
    eng::GameObject* thiefTemplate = nullptr;
    eng::GameObject* magicianTemplate = nullptr;
    // Held as references, the form in which the spawner stores them, so a destroyed point reads as
    // null there.
    std::vector<eng::Ref<eng::Transform>> points;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Spawning

TEST_F(EnemyTraitVisualSpawnerTest, EachTraitTakesTheNextSpawnPointInTheControllersOrder) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    // The entries are listed Magician first; the controller's order decides.
    spawner->traitVisuals = {For(T::Magician, magicianTemplate), For(T::Thief, thiefTemplate)};
    spawner->SpawnVisuals();

    ASSERT_EQ(Names(*spawner), (std::vector<std::string>{"ThiefProp", "MagicianProp"}));
    // The pose must match the point although the parent is the enemy, so parenting and placement
    // are checked as separate matters.
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        eng::GameObject* visual = Visual(*spawner, i);
        // The clone comes from a template but has to be an ordinary scene object.
        EXPECT_FALSE(visual->IsTemplate());
        EXPECT_EQ(visual->GetTransform().GetParent(), &enemy->GetTransform()) << "the enemy is the fallback parent";
        ExpectAtPose(*visual, *points[i]);
        auto* instance = visual->GetComponent<EnemyTraitVisualInstance>();
        ASSERT_NE(instance, nullptr);
        EXPECT_EQ(instance->TraitController(), enemy);
        EXPECT_EQ(instance->Trait(), i == 0 ? T::Thief : T::Magician);
    }
}

TEST_F(EnemyTraitVisualSpawnerTest, DefaultSpawnParentHoldsTheVisualsAtTheirSpawnPoints) {
    eng::GameObject* holder = eng::CreateGameObject("Holder");
    // The holder is moved and turned away from the origin, so offsets applied relative to it
    // instead of to the spawn point would miss the expected pose.
    holder->GetTransform().SetPositionAndRotation({-1.0f, 0.0f, 0.5f}, Euler(0.0f, 90.0f, 0.0f));
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->defaultSpawnParent = &holder->GetTransform();
    spawner->SpawnVisuals();

    ASSERT_EQ(spawner->SpawnedVisuals().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(Visual(*spawner, i)->GetTransform().GetParent(), &holder->GetTransform());
        ExpectAtPose(*Visual(*spawner, i), *points[i]);
    }
}

TEST_F(EnemyTraitVisualSpawnerTest, TemplateMarkerIsReusedAndPointedAtTheController) {
    auto* marker = thiefTemplate->AddComponent<EnemyTraitVisualInstance>();
    // Deliberately wrong values: the clone copies this marker, and the spawner has to overwrite
    // both the controller and the trait.
    marker->Initialize(nullptr, T::Greedy);
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();

    // Fetches all markers instead of the first one, so that a second marker added beside the
    // copied one would be noticed.
    const auto markers = Visual(*spawner, 0)->GetComponents<EnemyTraitVisualInstance>();
    ASSERT_EQ(markers.size(), 1u);
    EXPECT_EQ(markers[0]->TraitController(), enemy);
    EXPECT_EQ(markers[0]->Trait(), T::Thief);
    EXPECT_EQ(marker->Trait(), T::Greedy) << "the template itself is untouched";
}

TEST_F(EnemyTraitVisualSpawnerTest, TwoEntriesForOneTraitGiveTwoObjectsAndATraitWithoutEntryNone) {
    eng::GameObject* second = Template("ThiefSecondProp");
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    // The enemy has Thief and Magician. Thief matches two entries and takes points 0 and 1;
    // Magician matches none and uses no point; the Greedy entry finds no trait to show.
    spawner->traitVisuals = {For(T::Thief, thiefTemplate), For(T::Greedy, magicianTemplate), For(T::Thief, second)};
    spawner->SpawnVisuals();

    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{"ThiefProp", "ThiefSecondProp"}));
    ExpectAtPose(*Visual(*spawner, 1), *points[1]);
}

TEST_F(EnemyTraitVisualSpawnerTest, ObjectsBeyondTheSpawnPointsFallBackToTheEnemyOrTheirLocalPose) {
    // Replaces the fixture's enemy before TableSpawner reads it. With three traits and the single
    // point set below, visuals 1 and 2 are the ones left over.
    enemy = Enemy("Crowded", {T::Thief, T::Magician, T::Regeneration});
    enemy->GetTransform().SetPositionAndRotation({-0.5f, 1.0f, 2.5f}, Euler(0.0f, 200.0f, 0.0f));
    enemy->GetTransform().SetLocalScale(Vec3(1.5f));
    eng::GameObject* regenerationTemplate = Template("RegenerationProp");
    eng::GameObject* holder = eng::CreateGameObject("Holder");
    holder->GetTransform().SetPosition({4.0f, 0.0f, 0.0f});
    struct Case {
        const char* name;
        bool fallback;
        bool passEnemyTransform;
        bool useHolder;
    };
    for (const Case& c : {Case{"fallback to the enemy", true, true, false},
                          Case{"fallback off", false, true, false},
                          Case{"fallback off, default parent", false, true, true},
                          Case{"no enemy transform", true, false, false}}) {
        SCOPED_TRACE(c.name);
        EnemyTraitVisualSpawner* spawner = TableSpawner();
        spawner->spawnPoints = {points[0]};
        spawner->traitVisuals.push_back(For(T::Regeneration, regenerationTemplate));
        spawner->useEnemyTransformWhenSpawnPointMissing = c.fallback;
        if (c.useHolder) spawner->defaultSpawnParent = &holder->GetTransform();
        // The pose transform is passed separately from the controller. Passing null leaves the
        // spawner without an enemy pose, so the fallback flag alone is not enough.
        spawner->SpawnVisuals(enemy, c.passEnemyTransform ? &enemy->GetTransform() : nullptr);

        ASSERT_EQ(spawner->SpawnedVisuals().size(), 3u);
        ExpectAtPose(*Visual(*spawner, 0), *points[0]);
        for (std::size_t i = 1; i < 3; ++i) {
            // Both conditions are needed for the enemy's pose. In that case visuals 1 and 2 share
            // the same place; otherwise they hang at their local offsets under the default parent,
            // or under the spawner itself if there is none.
            if (c.fallback && c.passEnemyTransform) {
                EXPECT_EQ(Visual(*spawner, i)->GetTransform().GetParent(), &enemy->GetTransform());
                ExpectAtPose(*Visual(*spawner, i), enemy->GetTransform());
            } else {
                ExpectAtLocalPose(*Visual(*spawner, i), c.useHolder ? holder->GetTransform() : spawner->GetTransform());
            }
        }
    }
}

TEST_F(EnemyTraitVisualSpawnerTest, UnsetOrDestroyedSpawnPointCountsAsMissing) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    eng::GameObject* doomed = eng::CreateGameObject("Doomed");
    spawner->spawnPoints = {nullptr, &doomed->GetTransform()};
    eng::Destroy(doomed);
    // Destroy takes effect at the end of the frame, so without this step the second point would
    // still be alive when the visuals are spawned.
    Step();
    spawner->SpawnVisuals();

    ASSERT_EQ(spawner->SpawnedVisuals().size(), 2u);
    ExpectAtPose(*Visual(*spawner, 0), enemy->GetTransform());
    ExpectAtPose(*Visual(*spawner, 1), enemy->GetTransform());
}

TEST_F(EnemyTraitVisualSpawnerTest, EntryWithoutTemplateShowsNothingAndIsReported) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->traitVisuals = {For(T::Thief, nullptr), For(T::Magician, magicianTemplate)};
    spawner->SpawnVisuals();

    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{"MagicianProp"}));
    // A skipped entry takes no spawn point.
    ExpectAtPose(*Visual(*spawner, 0), *points[0]);
    // The text contains the object name given in Spawner() and the printed trait name, so changing
    // either one means changing this string as well.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                             "EnemyTraitVisualSpawner on 'TraitVisuals': the visual entry for trait Thief has no "
                             "template; that entry shows nothing."));
}

TEST_F(EnemyTraitVisualSpawnerTest, DestroyedTemplateIsTreatedAsMissing) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    // Takes effect at once, unlike eng::Destroy, so the entry's template is already gone without a
    // step.
    engine.DestroyImmediate(thiefTemplate);
    spawner->SpawnVisuals();

    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{"MagicianProp"}));
    EXPECT_EQ(log.Count(eng::LogLevel::Warning), 1);
}

TEST_F(EnemyTraitVisualSpawnerTest, EnemyWithoutTraitsShowsNothing) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    // The controller passed in wins over the traitController field, which still points at the
    // enemy with two traits; otherwise two visuals would appear.
    spawner->SpawnVisuals(Enemy("Plain", {}));
    EXPECT_TRUE(spawner->SpawnedVisuals().empty());
}

TEST_F(EnemyTraitVisualSpawnerTest, TraitsAreDrawnOnlyWhenThereAreEntries) {
    auto undrawn = [] {
        eng::GameObject* go = eng::CreateGameObject("Undrawn");
        go->SetActive(false);
        auto* controller = go->AddComponent<EnemyTraitController>();
        // Waking leaves the trait list empty, so any trait found in it later was drawn because the
        // spawner asked for it.
        controller->generateOnEnable = false;
        controller->guaranteedTraits = {T::Thief};
        controller->traitCount = 0;
        go->SetActive(true);
        return controller;
    };
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    EnemyTraitController* first = undrawn();
    spawner->traitVisuals.clear();
    spawner->SpawnVisuals(first);
    EXPECT_TRUE(first->ActiveTraits().empty()) << "a spawner without entries never asks for traits";

    EnemyTraitController* second = undrawn();
    spawner->traitVisuals = {For(T::Thief, thiefTemplate)};
    spawner->SpawnVisuals(second);
    EXPECT_EQ(second->ActiveTraits(), (Traits{T::Thief}));
    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{"ThiefProp"}));
}

TEST_F(EnemyTraitVisualSpawnerTest, SpawningAgainReplacesOrKeepsThePreviousObjects) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    // The reference keeps the first object reachable after it leaves the spawner's list, and it
    // stays valid because no frame ends in this test.
    eng::Ref<eng::GameObject> firstThief = Visual(*spawner, 0);
    spawner->SpawnVisuals();
    EXPECT_EQ(spawner->SpawnedVisuals().size(), 2u);
    EXPECT_TRUE(firstThief->IsDestroyPending());

    // With clearing off, the new visuals are appended: 2 + 2 = 4, and the second batch starts at
    // index 2.
    spawner->clearExistingBeforeSpawn = false;
    spawner->SpawnVisuals();
    EXPECT_EQ(spawner->SpawnedVisuals().size(), 4u);
    // Each spawn counts the points from the first.
    ExpectAtPose(*Visual(*spawner, 2), *points[0]);
}

TEST_F(EnemyTraitVisualSpawnerTest, FocusablesInsideRestWhereTheVisualWasPlaced) {
    thiefTemplate->AddComponent<FocusableObject>();
    eng::GameObject* lid = eng::CreateGameObject("Lid", &thiefTemplate->GetTransform());
    lid->GetTransform().SetLocalPosition({0.0f, 0.2f, 0.0f});
    lid->AddComponent<FocusableObject>()->target = &lid->GetTransform();
    // An inactive child checks that the rest pose is also set on focusables that are switched off.
    lid->SetActive(false);
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();

    eng::GameObject* visual = Visual(*spawner, 0);
    eng::GameObject* copiedLid = visual->FindChild("Lid");
    // Read straight after spawning, before anything moves, as the place to which the lid must
    // return.
    const Vec3 lidPosition = copiedLid->GetTransform().Position();
    visual->GetTransform().SetPosition({9.0f, 9.0f, 9.0f});
    copiedLid->GetTransform().SetPosition({-9.0f, 9.0f, 9.0f});
    // The argument includes inactive objects, which the lid needs. Had the rest pose been taken
    // before the clone was placed, restoring would send it there instead of to the spawn point.
    for (FocusableObject* focusable : visual->GetComponentsInChildren<FocusableObject>(true)) focusable->RestoreOriginalPose();

    ExpectAtPose(*visual, *points[0]);
    ExpectVecNear(copiedLid->GetTransform().Position(), lidPosition);
}

// ---------------------------------------------------------------------------------------------
// Start, controller lookup and clearing

TEST_F(EnemyTraitVisualSpawnerTest, SpawnsBeforeTheFirstFrameUnlessTurnedOff) {
    for (bool spawnOnStart : {true, false}) {
        SCOPED_TRACE(spawnOnStart);
        EnemyTraitVisualSpawner* spawner = TableSpawner();
        // Changing the flag after the spawner woke still counts, because it is read when the first
        // step starts the component.
        spawner->spawnOnStart = spawnOnStart;
        EXPECT_TRUE(spawner->SpawnedVisuals().empty());
        Step();
        EXPECT_EQ(spawner->SpawnedVisuals().size(), spawnOnStart ? 2u : 0u);
        Step();
        EXPECT_EQ(spawner->SpawnedVisuals().size(), spawnOnStart ? 2u : 0u) << "only once";
    }
}

TEST_F(EnemyTraitVisualSpawnerTest, FindsItsControllerOnItselfItsParentsOrItsChildren) {
    auto configure = [&](EnemyTraitVisualSpawner& s) {
        s.spawnOnStart = true;
        s.traitVisuals = {For(T::Thief, thiefTemplate), For(T::Magician, magicianTemplate)};
    };
    // The enemy already exists above this spawner, so the lookup succeeds while it wakes. The two
    // spawners below get their controller only afterwards, so theirs has to be found by the time
    // they start.
    EnemyTraitVisualSpawner* onParent = Spawner(configure, &enemy->GetTransform());
    EXPECT_EQ(onParent->traitController.Get(), enemy) << "resolved on creation";

    EnemyTraitVisualSpawner* onSelf = Spawner(configure);
    // This controller keeps its default settings, so the test compares only which controller was
    // found, not the visuals it leads to.
    EnemyTraitController* own = onSelf->GetGameObject().AddComponent<EnemyTraitController>();

    EnemyTraitVisualSpawner* onChild = Spawner(configure);
    eng::GameObject* seat = eng::CreateGameObject("Seat", &onChild->GetTransform());
    // The child never wakes, so the search must include inactive objects and the spawner must have
    // the traits drawn itself.
    seat->SetActive(false);
    auto* hidden = seat->AddComponent<EnemyTraitController>();
    hidden->guaranteedTraits = {T::Magician};
    hidden->traitCount = 0;
    Step();

    EXPECT_EQ(onSelf->traitController.Get(), own);
    EXPECT_EQ(onChild->traitController.Get(), hidden);
    EXPECT_EQ(Names(*onParent), (std::vector<std::string>{"ThiefProp", "MagicianProp"}));
    EXPECT_EQ(Names(*onChild), (std::vector<std::string>{"MagicianProp"}));
    EXPECT_EQ(Visual(*onChild, 0)->GetTransform().GetParent(), &seat->GetTransform()) << "posed from the controller";
}

TEST_F(EnemyTraitVisualSpawnerTest, WithoutAControllerItOnlyClears) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    eng::Ref<eng::GameObject> thief = Visual(*spawner, 0);
    // The spawner stands outside the enemy's hierarchy, so a fresh lookup finds no controller
    // either.
    spawner->traitController = nullptr;
    spawner->SpawnVisuals();
    EXPECT_TRUE(spawner->SpawnedVisuals().empty());
    EXPECT_TRUE(thief->IsDestroyPending());
}

TEST_F(EnemyTraitVisualSpawnerTest, ClearVisualsDestroysLastFirstAtTheEndOfTheFrame) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    eng::Ref<eng::GameObject> thief = Visual(*spawner, 0);
    eng::Ref<eng::GameObject> magician = Visual(*spawner, 1);
    spawner->ClearVisuals();

    EXPECT_TRUE(spawner->SpawnedVisuals().empty());
    EXPECT_TRUE(thief && magician) << "still there until the frame ends";
    Step();
    EXPECT_FALSE(thief);
    EXPECT_FALSE(magician);
    // The reverse of the spawn order, as the recorders wrote it when the frame ended.
    EXPECT_EQ(destroyedNames, (std::vector<std::string>{"MagicianProp", "ThiefProp"}));
}

TEST_F(EnemyTraitVisualSpawnerTest, ClearVisualsSkipsObjectsAlreadyGone) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    eng::Destroy(Visual(*spawner, 0));
    // After this step the list still holds the thief's slot, but its reference is empty;
    // ClearVisuals has to pass over it.
    Step();
    spawner->ClearVisuals();
    Step();
    EXPECT_TRUE(spawner->SpawnedVisuals().empty());
    // The thief comes first because the test destroyed it a frame earlier, and each name appears
    // exactly once.
    EXPECT_EQ(destroyedNames, (std::vector<std::string>{"ThiefProp", "MagicianProp"}));
}

// ---------------------------------------------------------------------------------------------
// Bus

TEST_F(EnemyTraitVisualSpawnerTest, RemovedTraitTakesItsObjectAndTheRestCloseUp) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    eng::Ref<eng::GameObject> thief = Visual(*spawner, 0);
    eng::Ref<eng::GameObject> magician = Visual(*spawner, 1);
    // The controller as it is once Thief has been taken away.
    enemy->guaranteedTraits = {T::Magician};
    // The draw must come before the event, because the rebuild reads the controller's current
    // traits. Only the published event tells the spawner that something changed.
    enemy->GenerateTraits();
    GameEventBus::Publish(EnemyTraitRemovedEvent(enemy, T::Thief));

    EXPECT_TRUE(thief->IsDestroyPending());
    EXPECT_TRUE(magician->IsDestroyPending()) << "laid out anew";
    ASSERT_EQ(Names(*spawner), (std::vector<std::string>{"MagicianProp"}));
    ExpectAtPose(*Visual(*spawner, 0), *points[0]);
    Step();
    EXPECT_FALSE(thief);
    // Repeated after the step to show that the rebuilt visual survives the frame in which the old
    // ones are destroyed.
    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{"MagicianProp"}));
}

// A hidden visual (its object, or what holds it, switched off) is still the trait's visual:
// removing the trait destroys it. Here it belongs to another enemy whose spawner is gone, so only
// the search of the scene can find it.
TEST_F(EnemyTraitVisualSpawnerTest, RemovedTraitTakesItsObjectAlsoWhenHidden) {
    struct Case {
        const char* name;
        bool hideHolder;  // else the visual itself
    };
    for (const Case c : {Case{"visual inactive", false}, Case{"holder inactive", true}}) {
        SCOPED_TRACE(c.name);
        EnemyTraitController* other = Enemy("Other", {T::Thief});
        eng::GameObject* holder = eng::CreateGameObject("Holder");
        EnemyTraitVisualSpawner* spawner = TableSpawner();
        EnemyTraitVisualSpawner* otherSpawner = TableSpawner([&](EnemyTraitVisualSpawner& s) {
            // Overrides the fixture's enemy while the spawner is still inactive. The separate
            // holder lets one case hide the visual through its parent while the visual's own
            // active flag stays on.
            s.traitController = other;
            s.defaultSpawnParent = &holder->GetTransform();
        });
        spawner->SpawnVisuals();
        otherSpawner->SpawnVisuals();
        eng::Ref<eng::GameObject> otherThief = Visual(*otherSpawner, 0);
        eng::Ref<eng::GameObject> thief = Visual(*spawner, 0);
        if (c.hideHolder) holder->SetActive(false);
        else otherThief->SetActive(false);
        // An inactive spawner no longer reacts to events, so the removal below must be carried out
        // by the one that shows a different enemy.
        otherSpawner->GetGameObject().SetActive(false);

        GameEventBus::Publish(EnemyTraitRemovedEvent(other, T::Thief));
        EXPECT_TRUE(otherThief->IsDestroyPending());
        EXPECT_FALSE(thief->IsDestroyPending()) << "this enemy's thief stays";
        spawner->GetGameObject().SetActive(false);
        Step();
        EXPECT_FALSE(otherThief);
    }
}

TEST_F(EnemyTraitVisualSpawnerTest, RewardRemovingARandomTraitLeavesTheOtherOnTheFirstPoint) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    // The controller publishes the removal itself here, so this covers the whole path from the
    // controller to the rebuilt visual.
    ASSERT_TRUE(enemy->RemoveRandomActiveTrait());
    Step();

    ASSERT_EQ(enemy->ActiveTraits().size(), 1u);
    // Which trait goes is random, so the expected name follows from the one that is left.
    const bool thiefLeft = enemy->ActiveTraits()[0] == T::Thief;
    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{thiefLeft ? "ThiefProp" : "MagicianProp"}));
    ExpectAtPose(*Visual(*spawner, 0), *points[0]);
    // Counts the markers in the whole scene, so an old visual dropped from the list but not
    // destroyed would raise the number.
    EXPECT_EQ(eng::FindAll<EnemyTraitVisualInstance>().size(), 1u);
}

TEST_F(EnemyTraitVisualSpawnerTest, TraitRemovedFromAnotherEnemyLeavesThisSpawnerAlone) {
    EnemyTraitController* other = Enemy("Other", {T::Thief});
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    EnemyTraitVisualSpawner* otherSpawner = TableSpawner();
    otherSpawner->traitController = other;
    spawner->SpawnVisuals();
    otherSpawner->SpawnVisuals();
    eng::Ref<eng::GameObject> thief = Visual(*spawner, 0);
    eng::Ref<eng::GameObject> otherThief = Visual(*otherSpawner, 0);

    // The other enemy's spawner is gone: its objects still go, this spawner does not rebuild.
    otherSpawner->GetGameObject().SetActive(false);
    GameEventBus::Publish(EnemyTraitRemovedEvent(other, T::Thief));

    EXPECT_TRUE(otherThief->IsDestroyPending());
    EXPECT_FALSE(thief->IsDestroyPending());
    EXPECT_EQ(Names(*spawner), (std::vector<std::string>{"ThiefProp", "MagicianProp"}));
    // A rebuild would give new objects with the same names, so only comparing the pointer shows
    // that nothing was rebuilt.
    EXPECT_EQ(Visual(*spawner, 0), thief.Get());
}

TEST_F(EnemyTraitVisualSpawnerTest, RemovalWithoutALiveControllerChangesNothing) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    GameEventBus::Publish(EnemyTraitRemovedEvent(nullptr, T::Thief));
    for (const auto& visual : spawner->SpawnedVisuals()) EXPECT_FALSE(visual->IsDestroyPending());
    EXPECT_EQ(spawner->SpawnedVisuals().size(), 2u);
}

TEST_F(EnemyTraitVisualSpawnerTest, NoRemovalAfterDeactivation) {
    EnemyTraitVisualSpawner* spawner = TableSpawner();
    spawner->SpawnVisuals();
    // Turns off just the component while its object stays active. The event names this spawner's
    // own enemy, so it would otherwise remove the thief's visual.
    spawner->SetEnabled(false);
    GameEventBus::Publish(EnemyTraitRemovedEvent(enemy, T::Thief));
    EXPECT_FALSE(Visual(*spawner, 0)->IsDestroyPending());
}

TEST_F(EnemyTraitVisualSpawnerTest, NewEnemyIsShownWhenListening) {
    for (bool listen : {true, false}) {
        SCOPED_TRACE(listen);
        // Built without points or a controller, so both the traits and the pose can only come from
        // the announced enemy.
        EnemyTraitVisualSpawner* spawner = Spawner([&](EnemyTraitVisualSpawner& s) {
            s.listenForEnemySpawned = listen;
            s.traitVisuals = {For(T::Thief, thiefTemplate), For(T::Magician, magicianTemplate)};
        });
        // Its controller sits on an inactive child and has not drawn its traits yet.
        eng::GameObject* arriving = eng::CreateGameObject("Arriving");
        eng::GameObject* body = eng::CreateGameObject("Body", &arriving->GetTransform());
        body->SetActive(false);
        auto* controller = body->AddComponent<EnemyTraitController>();
        controller->guaranteedTraits = {T::Magician};
        controller->traitCount = 0;
        arriving->GetTransform().SetPositionAndRotation({0.5f, 1.0f, 3.0f}, Euler(0.0f, 170.0f, 0.0f));
        GameEventBus::Publish(EnemySpawnedEvent(2, arriving));

        if (!listen) {
            // The spawner from the first round still listens and may react to this event; the
            // checks look only at the one made in this round.
            EXPECT_TRUE(spawner->SpawnedVisuals().empty());
            EXPECT_FALSE(spawner->traitController);
            continue;
        }
        EXPECT_EQ(spawner->traitController.Get(), controller);
        ASSERT_EQ(Names(*spawner), (std::vector<std::string>{"MagicianProp"}));
        // The pose and parent come from the object named in the event, not from the child that
        // holds the controller. With no spawn points, the fallback pose applies.
        EXPECT_EQ(Visual(*spawner, 0)->GetTransform().GetParent(), &arriving->GetTransform());
        ExpectAtPose(*Visual(*spawner, 0), arriving->GetTransform());

        // An event without an enemy leaves everything as it is.
        GameEventBus::Publish(EnemySpawnedEvent(3, nullptr));
        EXPECT_EQ(spawner->traitController.Get(), controller);
        EXPECT_FALSE(Visual(*spawner, 0)->IsDestroyPending());
    }
}

TEST_F(EnemyTraitVisualSpawnerTest, NewEnemyWithoutControllerClearsTheOldVisuals) {
    EnemyTraitVisualSpawner* spawner = TableSpawner([](EnemyTraitVisualSpawner& s) { s.listenForEnemySpawned = true; });
    spawner->SpawnVisuals();
    eng::Ref<eng::GameObject> thief = Visual(*spawner, 0);
    // The new object has no controller, so the spawner must let go of the old enemy although that
    // one still exists.
    GameEventBus::Publish(EnemySpawnedEvent(2, eng::CreateGameObject("Statue")));
    EXPECT_TRUE(thief->IsDestroyPending());
    EXPECT_TRUE(spawner->SpawnedVisuals().empty());
    EXPECT_FALSE(spawner->traitController);
}
