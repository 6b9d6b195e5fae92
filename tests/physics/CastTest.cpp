/*
 * Places box and sphere colliders in front of the origin and checks what ray and sphere casts
 * report about them: distance, point, normal, order, filtering and the answer after the scene
 * changes. The fixture sends its casts along VecForward, which the expected values take as +z.
 * Most results land in one shared buffer, so a test must read its hits before it casts again, and
 * only as many entries as the returned count belong to the latest cast. The last two tests repeat
 * identical casts between edits of the scene, so that a stale remembered answer shows up as a
 * wrong distance or hit list.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "physics/BoxCollider.h"
#include "physics/LayerMask.h"
#include "physics/Physics.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

using namespace eng;

namespace {

class CastTest : public EngineTest {
protected:
    // The box reaches half of size to each side of position, so the default unit cube at z = 5 has
    // its front face at z = 4.5. Many expected distances below rest on that.
    BoxCollider* Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f), int layer = 0) {
        GameObject* go = CreateGameObject(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        return box;
    }
    // A radius of zero selects the thin ray. Triggers follow the default of the cast functions,
    // which counts them; a test that wants them ignored calls Physics directly.
    int CastForward(Vec3 origin, float radius = 0.0f, float maxDistance = 100.0f, LayerMask mask = {}) {
        const Ray ray(origin, VecForward);
        return radius > 0.0f ? Physics::SphereCast(ray, radius, maxDistance, mask, hits)
                             : Physics::Raycast(ray, maxDistance, mask, hits);
    }

    // Larger than the number of colliders in any scene here, so casts into it are not cut short.
    // The tests of a full buffer bring smaller arrays of their own.
    std::array<RaycastHit, 32> hits{};
};

}  // namespace

TEST_F(CastTest, RayReportsDistancePointNormalAndTransform) {
    BoxCollider* box = Box("Crate", {0.0f, 0.0f, 5.0f});
    // The ray runs off the box's centre line, so the reported point must keep the offsets 0.2 and
    // 0.1; a point taken from the collider's centre would fail.
    ASSERT_EQ(CastForward({0.2f, 0.1f, 0.0f}), 1);
    EXPECT_EQ(hits[0].collider, box);
    EXPECT_EQ(hits[0].GetTransform(), &box->GetTransform());
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-5f);
    ExpectVecNear(hits[0].point, {0.2f, 0.1f, 4.5f});
    ExpectVecNear(hits[0].normal, -VecForward);
}

TEST_F(CastTest, TurnedScaledAndNestedBoxesAreHitWhereTheyAre) {
    GameObject* parent = CreateGameObject("Shelf");
    parent->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    // The plank has no scale of its own, so its size of 1 becomes 2 only if the parent's scale
    // reaches the collider.
    parent->GetTransform().SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject* child = CreateGameObject("Plank", &parent->GetTransform());
    child->GetTransform().SetLocalRotation(Euler(0.0f, 45.0f, 0.0f));
    auto* plank = child->AddComponent<BoxCollider>();
    plank->size = {1.0f, 1.0f, 1.0f};
    plank->center = {0.0f, 0.0f, 0.0f};
    // A 2x2x2 cube turned 45 degrees about y: its nearest edge is sqrt(2) in front of its centre.
    ASSERT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 1);
    EXPECT_NEAR(hits[0].distance, 10.0f - std::sqrt(2.0f), 1e-4f);
    // Beside the turned cube's corner the ray misses.
    EXPECT_EQ(CastForward({1.5f, 0.0f, 0.0f}), 0);
    // The turned cube reaches sqrt(2), about 1.41, to the side, so 1.3 hits and 1.5 misses.
    // Without the turn it would end at 1.0 and this ray would miss too.
    EXPECT_EQ(CastForward({1.3f, 0.0f, 0.0f}), 1);
}

TEST_F(CastTest, SpheresAreHitOnTheirSurface) {
    GameObject* go = CreateGameObject("Ball");
    go->GetTransform().SetPosition({0.0f, 0.0f, 3.0f});
    go->GetTransform().SetLocalScale({1.0f, 2.0f, 1.0f});
    go->AddComponent<SphereCollider>()->radius = 0.5f;  // grows with the largest scale: radius 1
    ASSERT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 1);
    EXPECT_NEAR(hits[0].distance, 2.0f, 1e-5f);
    ASSERT_EQ(CastForward({0.6f, 0.0f, 0.0f}), 1);
    // At 0.6 beside the centre of a sphere of radius 1, half the chord is sqrt(1 - 0.36) = 0.8, so
    // the surface lies 0.8 in front of z = 3. The normal is the offset from the centre to that
    // point, divided by the radius.
    EXPECT_NEAR(hits[0].distance, 3.0f - 0.8f, 1e-5f);
    ExpectVecNear(hits[0].normal, {0.6f, 0.0f, -0.8f});
}

TEST_F(CastTest, SphereCastTouchesFacesEdgesAndCorners) {
    Box("Crate", {0.0f, 0.0f, 5.0f});
    struct Case {
        Vec3 origin;
        // How far the sphere's centre travels before contact, whereas point lies on the box. On
        // the flat face they differ by the radius: 4.5 - 0.1 = 4.4.
        float distance;
        Vec3 point;
    };
    // How far before the front plane the centre stops when it passes 0.05 outside the box. Beside
    // an edge one offset counts: sqrt(0.01 - 0.0025) = 0.087. Beside a corner two count: sqrt(0.01
    // - 0.005) = 0.071, so the sphere gets a little further.
    const float edge = std::sqrt(0.1f * 0.1f - 0.05f * 0.05f);
    const float corner = std::sqrt(0.1f * 0.1f - 2.0f * 0.05f * 0.05f);
    const Case cases[] = {
        {{0.3f, 0.0f, 0.0f}, 4.4f, {0.3f, 0.0f, 4.5f}},             // flat face
        {{0.55f, 0.0f, 0.0f}, 4.5f - edge, {0.5f, 0.0f, 4.5f}},     // rounded edge
        {{0.55f, 0.55f, 0.0f}, 4.5f - corner, {0.5f, 0.5f, 4.5f}},  // rounded corner
        {{-0.55f, -0.55f, 0.0f}, 4.5f - corner, {-0.5f, -0.5f, 4.5f}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(CastForward(c.origin, 0.1f), 1) << c.origin.x << ", " << c.origin.y;
        EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
        ExpectVecNear(hits[0].point, c.point);
    }
    // The centre passes 0.08 outside on both axes, which is 0.113 from the corner and more than
    // the radius. A box merely enlarged by 0.1 with square corners would wrongly be hit here.
    EXPECT_EQ(CastForward({0.58f, 0.58f, 0.0f}, 0.1f), 0);  // clears the corner
    EXPECT_EQ(CastForward({0.55f, 0.0f, 0.0f}), 0);          // a thin ray misses
}

TEST_F(CastTest, MasksSelectLayersByNameAndNumber) {
    const int nonInteractive = LayerMask::NameToLayer("Non-Interactive");
    ASSERT_EQ(nonInteractive, 2);
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    // Names must match exactly: the trailing space makes this an unknown name, answered with -1.
    // Further down the same text names layer 7 and is then found there.
    EXPECT_EQ(LayerMask::NameToLayer("Non-Interactive "), -1);
    Box("Wall", {0.0f, 0.0f, 2.0f}, Vec3(1.0f), nonInteractive);
    BoxCollider* behind = Box("Crate", {0.0f, 0.0f, 6.0f});

    // The default mask takes in both layer 0 and layer 2.
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 2);
    // With its layer taken out the wall neither counts nor blocks, so the crate behind it moves up
    // to the first entry.
    ASSERT_EQ(CastForward({0.0f, 0.0f, 0.0f}, 0.0f, 100.0f, LayerMask::Everything().Without(nonInteractive)), 1);
    EXPECT_EQ(hits[0].collider, behind);
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}, 0.0f, 100.0f, LayerMask::GetMask({"Non-Interactive"})), 1);
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}, 0.0f, 100.0f, LayerMask::Nothing()), 0);

    LayerMask::SetLayerName(7, "Non-Interactive ");
    EXPECT_EQ(LayerMask::NameToLayer("Non-Interactive "), 7);
    EXPECT_EQ(LayerMask::LayerToName(7), "Non-Interactive ");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    // 32 is one past the last layer, and the refusal is reported as a warning in the log.
    LayerMask::SetLayerName(32, "Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Cannot name physics layer 32: layers are numbered 0 to 31."));
}

TEST_F(CastTest, AFullBufferKeepsTheNearestHitsInOrder) {
    // Built from far to near, so the order of creation is the reverse of the order by distance. A
    // cast that kept the first three colliders it met would return crates 5, 4 and 3. The front
    // faces lie at 1.5, 3.5, 5.5, 7.5 and 9.5.
    for (int i = 5; i >= 1; --i) Box("Crate" + std::to_string(i), {0.0f, 0.0f, 2.0f * static_cast<float>(i)});
    std::array<RaycastHit, 3> few{};
    // The count is the number of hits stored, 3, and not the 5 boxes along the ray.
    ASSERT_EQ(Physics::Raycast(Ray({0, 0, 0}, VecForward), 100.0f, LayerMask::Everything(), few), 3);
    EXPECT_EQ(few[0].collider->GetName(), "Crate1");
    EXPECT_EQ(few[1].collider->GetName(), "Crate2");
    EXPECT_EQ(few[2].collider->GetName(), "Crate3");
    EXPECT_LT(few[0].distance, few[1].distance);
    EXPECT_LT(few[1].distance, few[2].distance);
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 5);
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}, 0.0f, 5.4f), 2);  // the third front face is at 5.5
}

TEST_F(CastTest, TiesKeepTheOrderTheCollidersWereEnabledIn) {
    // The two boxes meet at x = 0 and the ray runs along their shared side, which counts as a hit
    // on both.
    BoxCollider* left = Box("Left", {-0.25f, 0.0f, 3.0f}, {0.5f, 1.0f, 1.0f});
    BoxCollider* right = Box("Right", {0.25f, 0.0f, 3.0f}, {0.5f, 1.0f, 1.0f});
    ASSERT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 2);
    // Compared exactly, because the slightest difference would sort the hits by distance and leave
    // the tie rule untested.
    EXPECT_EQ(hits[0].distance, hits[1].distance);
    EXPECT_EQ(hits[0].collider, left);
    EXPECT_EQ(hits[1].collider, right);
    std::array<RaycastHit, 1> one{};
    // With room for one hit, the tie must not let the later collider push out the earlier one.
    ASSERT_EQ(Physics::Raycast(Ray({0, 0, 0}, VecForward), 100.0f, LayerMask::Everything(), one), 1);
    EXPECT_EQ(one[0].collider, left);
}

TEST_F(CastTest, TriggersCountUnlessIgnored) {
    BoxCollider* trigger = Box("Zone", {0.0f, 0.0f, 2.0f});
    trigger->isTrigger = true;
    Box("Crate", {0.0f, 0.0f, 5.0f});
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 2);
    EXPECT_EQ(Physics::Raycast(Ray({0, 0, 0}, VecForward), 100.0f, LayerMask::Everything(), hits,
                               TriggerInteraction::Ignore),
              1);
}

TEST_F(CastTest, DisabledInactiveAndSurroundingCollidersAreNotHit) {
    BoxCollider* disabled = Box("Disabled", {0.0f, 0.0f, 2.0f});
    disabled->SetEnabled(false);
    BoxCollider* hidden = Box("Hidden", {0.0f, 0.0f, 3.0f});
    hidden->GetGameObject().SetActive(false);
    // The room reaches from -10 to 10, so the ray leaves through its far wall at z = 10. That exit
    // is not a hit, for the thin ray or for the sphere.
    Box("Room", {0.0f, 0.0f, 0.0f}, Vec3(20.0f));  // the ray starts inside it
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 0);
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}, 0.05f), 0);
    disabled->SetEnabled(true);
    // Only the box enabled again may appear; the hidden one and the room still do not count.
    EXPECT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 1);
}

TEST_F(CastTest, HitsNameTheBodyTheColliderBelongsTo) {
    GameObject* casing = CreateGameObject("Casing");
    casing->GetTransform().SetPosition({0.0f, 0.0f, 4.0f});
    auto* body = casing->AddComponent<Rigidbody>();
    body->useGravity = false;
    GameObject* part = CreateGameObject("Part", &casing->GetTransform());
    // The collider sits on the child and the body on its parent, so the hit must give the child's
    // transform but find the body further up.
    part->AddComponent<BoxCollider>();
    ASSERT_EQ(CastForward({0.0f, 0.0f, 0.0f}), 1);
    EXPECT_EQ(hits[0].GetTransform(), &part->GetTransform());
    EXPECT_EQ(hits[0].GetRigidbody(), body);
}

// Casts and shapes are remembered while nothing changes; each kind of change must be seen.
TEST_F(CastTest, RepeatedCastsSeeEveryChangeOfTheColliders) {
    GameObject* holder = CreateGameObject("Holder");
    BoxCollider* box = Box("Crate", {0.0f, 0.0f, 5.0f});
    // Under a parent, the crate can later move in the world without a change to its own transform,
    // a change that is easier to overlook.
    box->GetTransform().SetParent(&holder->GetTransform(), true);
    auto nearest = [&] {
        // The mask 1u has only bit 0 set, so a collider moved to layer 1 drops out. No hit gives
        // -1, which a real distance cannot be.
        const int count = Physics::Raycast(Ray(Vec3(0.0f), VecForward), 100.0f, LayerMask(1u), hits, TriggerInteraction::Ignore);
        return count > 0 ? hits[0].distance : -1.0f;
    };
    ASSERT_NEAR(nearest(), 4.5f, 1e-4f);
    EXPECT_NEAR(nearest(), 4.5f, 1e-4f);  // the same cast again

    struct Case {
        const char* change;
        std::function<void()> apply;
        float expected;  // distance to the nearest hit, -1 for none
    };
    BoxCollider* late = nullptr;
    // The cases build on each other and must stay in this order. The crate goes to z = 7 (front
    // 6.5), grows to 3 (7 - 1.5 = 5.5), then its centre shifts by -1 (4.5). It remains disabled at
    // the end, so once the late box has gone nothing is hit. The case that moves late needs the
    // one that creates it.
    const Case cases[] = {
        {"parent moved", [&] { holder->GetTransform().SetPosition({0.0f, 0.0f, 2.0f}); }, 6.5f},
        {"size changed", [&] { box->size = Vec3(3.0f); }, 5.5f},
        {"centre changed", [&] { box->center = Vec3(0.0f, 0.0f, -1.0f); }, 4.5f},
        {"layer left the mask", [&] { box->GetGameObject().SetLayer(1); }, -1.0f},
        {"layer back", [&] { box->GetGameObject().SetLayer(0); }, 4.5f},
        {"turned into an ignored trigger", [&] { box->isTrigger = true; }, -1.0f},
        {"solid again", [&] { box->isTrigger = false; }, 4.5f},
        {"disabled", [&] { box->SetEnabled(false); }, -1.0f},
        {"a new collider in front", [&] { late = Box("Late", {0.0f, 0.0f, 2.0f}); }, 1.5f},
        {"the new one moved away", [&] { late->GetTransform().SetPosition({0.0f, 50.0f, 0.0f}); }, -1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        // The first cast after a change must notice it; the second must get the same from what was
        // remembered anew.
        EXPECT_NEAR(nearest(), c.expected, 1e-4f);
        EXPECT_NEAR(nearest(), c.expected, 1e-4f);
    }
}

// A repeated cast sweeps again only the colliders that changed and keeps what the others found:
// its answer must equal a cast that starts afresh, for the ray and the fatter cast asked in turn,
// whichever colliders moved, went or came.
TEST_F(CastTest, RepeatedCastsAnswerAsAFreshCastWhenSomeCollidersChange) {
    BoxCollider* a = Box("A", {0.0f, 0.0f, 5.0f});
    BoxCollider* b = Box("B", {0.0f, 0.0f, 8.0f});
    BoxCollider* c = Box("C", {0.3f, 0.0f, 11.0f});
    BoxCollider* d = nullptr;
    float fresh = 100.0f;  // a new length every time: never a remembered cast
    const auto cast = [&](float radius, float maxDistance) {
        // Copied out of the shared buffer, because the next cast overwrites it before the two
        // answers are compared.
        std::vector<std::pair<const Collider*, float>> found;
        const int count = CastForward(Vec3(0.0f), radius, maxDistance);
        for (int i = 0; i < count; ++i) found.emplace_back(hits[static_cast<std::size_t>(i)].collider, hits[static_cast<std::size_t>(i)].distance);
        return found;
    };
    const auto expectAsFresh = [&] {
        for (float radius : {0.0f, 0.25f}) {
            SCOPED_TRACE(radius);
            fresh += 0.5f;
            // The slightly longer cast goes first and serves as the reference. The extra length
            // finds nothing more, since all boxes lie far within 100, so the lists must be equal
            // down to the exact distances and the order of ties.
            const auto expected = cast(radius, fresh);
            EXPECT_EQ(cast(radius, 100.0f), expected);
        }
    };
    expectAsFresh();
    expectAsFresh();
    struct Case {
        const char* change;
        std::function<void()> apply;
        std::size_t hitCount;
    };
    // Each case starts from the scene the one before left. A is destroyed in the third, so later
    // cases must not use it. In the last, D grows to reach from z = 1 to 5 and overtakes C, whose
    // front is at 1.5: the count stays 2 but the order turns round.
    const Case cases[] = {
        {"the middle one moved in front", [&] { b->GetTransform().SetPosition({0.0f, 0.0f, 3.0f}); }, 3},
        {"the far one moved off the ray", [&] { c->GetTransform().SetPosition({0.0f, 9.0f, 11.0f}); }, 2},
        {"the first one destroyed", [&] { engine.DestroyImmediate(&a->GetGameObject()); }, 1},
        {"a new one at the same distance as another", [&] { d = Box("D", {0.0f, 0.0f, 3.0f}); }, 2},
        {"the far one back", [&] { c->GetTransform().SetPosition({0.0f, 0.0f, 2.0f}); }, 3},
        {"one disabled", [&] { b->SetEnabled(false); }, 2},
        {"one grown", [&] { d->size = Vec3(4.0f); }, 2},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.change);
        change.apply();
        expectAsFresh();
        // Comparing two casts would also pass if both were wrong in the same way, so the number of
        // hits is checked against a fixed value as well.
        EXPECT_EQ(cast(0.0f, 100.0f).size(), change.hitCount);
    }
}
