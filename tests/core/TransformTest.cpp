/*
 * Builds small object hierarchies and checks what their transforms report: composed world
 * placement, re-parenting, sibling order, search by name and the way from an object to its
 * transform. Rotations are compared by the angle between them, with a small tolerance for
 * rounding. The last test recomputes world placement from the local values after a series of
 * changes, so a stale cached value shows up as a difference.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "render/Camera.h"
#include "render/Material.h"
#include "render/Shader.h"

using namespace eng;

namespace {

// Adds nothing to the engine fixture; it gives these tests a suite name of their own.
class TransformTest : public EngineTest {};

}  // namespace

TEST_F(TransformTest, WorldPlacementComposesDownTheChain) {
    GameObject* parent = CreateGameObject("Parent");
    GameObject* child = CreateGameObject("Child", &parent->GetTransform());
    Transform& p = parent->GetTransform();
    Transform& c = child->GetTransform();
    p.SetPosition({1, 2, 3});
    p.SetRotation(Euler(0, 90, 0));
    p.SetLocalScale({2, 2, 2});
    c.SetLocalPosition({0, 0, 1});
    c.SetLocalRotation(Euler(10, 0, 0));

    ExpectVecNear(c.Position(), {3, 2, 3});  // local forward of the parent is world +x, scaled by 2
    // Parent rotation goes on the left: quaternion products do not commute, so the swapped order
    // would describe another rotation.
    EXPECT_NEAR(QuatAngle(c.Rotation(), Euler(0, 90, 0) * Euler(10, 0, 0)), 0.0f, 1e-3f);
    ExpectVecNear(c.LossyScale(), {2, 2, 2});
    // Undoes the placement in reverse order: (3,2,3) minus (1,2,3) is (2,0,0), turned back by 90
    // degrees is (0,0,2), and halved is (0,0,1).
    ExpectVecNear(p.InverseTransformPoint(c.Position()), {0, 0, 1});
    // A direction is turned but not scaled and keeps length 1, while the vector on the next line
    // also takes the parent's scale of 2.
    ExpectVecNear(p.TransformDirection(VecForward), VecRight);
    ExpectVecNear(p.TransformVector(VecForward), 2.0f * VecRight);
    ExpectVecNear(Vec3(c.LocalToWorldMatrix() * Vec4(0, 0, 0, 1)), c.Position());

    // A world position has to be turned into a local one under the moved, turned and scaled
    // parent; here the local value comes out as (1.5, -1, -0.5).
    c.SetPosition({0, 0, 0});
    ExpectVecNear(c.Position(), {0, 0, 0});
    c.SetRotation(QuatIdentity);
    EXPECT_NEAR(QuatAngle(c.Rotation(), QuatIdentity), 0.0f, 1e-3f);
}

TEST_F(TransformTest, ReparentingKeepsEitherTheWorldOrTheLocalPlacement) {
    GameObject* a = CreateGameObject("A");
    GameObject* b = CreateGameObject("B");
    a->GetTransform().SetPosition({5, 0, 0});
    a->GetTransform().SetRotation(Euler(0, 45, 0));
    b->GetTransform().SetPosition({1, 1, 1});

    b->GetTransform().SetParent(&a->GetTransform(), true);
    // With true the world placement stays put although the new parent is moved and turned, so the
    // local values have to change to make up for it.
    ExpectVecNear(b->GetTransform().Position(), {1, 1, 1});
    EXPECT_NEAR(QuatAngle(b->GetTransform().Rotation(), QuatIdentity), 0.0f, 1e-3f);

    // Detached first, so that the local position set next is also the world position and the
    // second attachment starts from known values.
    b->GetTransform().SetParent(nullptr, true);
    b->GetTransform().SetLocalPosition({1, 0, 0});
    b->GetTransform().SetParent(&a->GetTransform(), false);
    ExpectVecNear(b->GetTransform().LocalPosition(), {1, 0, 0});
    // With false the local numbers stay and the object jumps: (1,0,0) under a parent at x = 5
    // turned by 45 degrees lands near (5.71, 0, -0.71).
    ExpectVecNear(b->GetTransform().Position(), a->GetTransform().TransformPoint({1, 0, 0}));
}

TEST_F(TransformTest, ChildrenKeepTheirOrderAndSiblingMoves) {
    GameObject* root = CreateGameObject("Root");
    std::vector<GameObject*> kids;
    for (const char* n : {"One", "Two", "Three"}) kids.push_back(CreateGameObject(n, &root->GetTransform()));
    Transform& r = root->GetTransform();
    ASSERT_EQ(r.ChildCount(), 3);
    // The order becomes Two, Three, One. The vector keeps creation order, so kids[0] is still One
    // afterwards.
    kids[0]->GetTransform().SetAsLastSibling();
    EXPECT_EQ(r.GetChild(0)->GetName(), "Two");
    EXPECT_EQ(r.GetChild(2)->GetName(), "One");
    EXPECT_EQ(kids[0]->GetTransform().GetSiblingIndex(), 2);
    EXPECT_TRUE(kids[1]->GetTransform().IsChildOf(r));
    EXPECT_TRUE(r.IsChildOf(r));
    EXPECT_FALSE(r.IsChildOf(kids[1]->GetTransform()));
    // No cycles.
    r.SetParent(&kids[1]->GetTransform());
    // Attaching the root below its own descendant is refused and leaves it without a parent; a
    // cycle would keep a walk up through GetParent from ending.
    EXPECT_EQ(r.GetParent(), nullptr);
}

TEST_F(TransformTest, FindChildSearchesDepthFirstIncludingInactive) {
    GameObject* root = CreateGameObject("Root");
    GameObject* a = CreateGameObject("A", &root->GetTransform());
    GameObject* deep = CreateGameObject("Target", &a->GetTransform());
    GameObject* b = CreateGameObject("Target", &root->GetTransform());
    // A search that skipped inactive branches would miss the deeper target and return the second
    // one instead.
    a->SetActive(false);
    EXPECT_EQ(root->FindChild("Target"), deep);  // pre-order: A's subtree comes before B
    EXPECT_EQ(root->FindChild("Root"), root);
    EXPECT_EQ(root->FindChild("target"), nullptr);  // exact match
    EXPECT_EQ(root->FindChild(""), nullptr);
    EXPECT_EQ(root->FindChild("  "), nullptr);
    EXPECT_EQ(b->FindChild("Target"), b);
}

TEST_F(TransformTest, TransformOfReachesTheTransformOfObjectsComponentsAndTransforms) {
    GameObject* go = CreateGameObject("Lamp");
    Transform* lamp = &go->GetTransform();
    Camera* camera = go->AddComponent<Camera>();
    EXPECT_EQ(TransformOf(go), lamp);
    EXPECT_EQ(TransformOf(camera), lamp);
    EXPECT_EQ(TransformOf(lamp), lamp);
    EXPECT_EQ(TransformOf(nullptr), nullptr);
    // A material is an asset without a place in the scene, so the answer is null, the same as for
    // a null object.
    Object* material = Material::Create(Shader::Find("Standard"), "Brass");
    EXPECT_EQ(TransformOf(material), nullptr);
}

// World placement is cached; every way an ancestor can change must reach the cached values below.
TEST_F(TransformTest, CachedWorldPlacementFollowsEveryChangeUpTheChain) {
    GameObject* root = CreateGameObject("Root");
    GameObject* middle = CreateGameObject("Middle", &root->GetTransform());
    GameObject* leaf = CreateGameObject("Leaf", &middle->GetTransform());
    GameObject* other = CreateGameObject("Other");
    Transform& r = root->GetTransform();
    Transform& m = middle->GetTransform();
    Transform& l = leaf->GetTransform();
    // The offset makes the leaf react to turning and scaling above it; at its parent's origin it
    // would move with translations alone.
    l.SetLocalPosition({0, 0, 1});
    other->GetTransform().SetPosition({0, 10, 0});

    // The cases run in order on the same objects, each starting from the state the one before
    // left. "new parent moved" reaches the leaf just because the previous case put the middle
    // object under the other one, so reordering changes what is tested.
    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"root moved", [&] { r.SetPosition({5, 0, 0}); }},
        {"root turned", [&] { r.SetLocalRotation(Euler(0, 90, 0)); }},
        {"root scaled", [&] { r.SetLocalScale({2, 2, 2}); }},
        {"middle moved in world space", [&] { m.SetPosition({1, 1, 1}); }},
        {"middle re-parented keeping local", [&] { m.SetParent(&other->GetTransform(), false); }},
        {"new parent moved", [&] { other->GetTransform().SetLocalPosition({0, -3, 0}); }},
        {"middle back under root keeping world", [&] { m.SetParent(&r, true); }},
        {"leaf turned", [&] { l.SetLocalEulerAngles({0, 0, 45}); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Ask first, so that the values are cached before the change.
        (void)l.Position(), (void)l.Rotation(), (void)l.LossyScale(), (void)l.LocalToWorldMatrix();
        c.apply();
        // The chain recomposed by hand from the local placements.
        Mat4 world(1.0f);
        std::vector<const Transform*> chain;
        // Inserting at the front puts the topmost ancestor first, as the products below need the
        // parent on the left.
        for (const Transform* t = &l; t; t = t->GetParent()) chain.insert(chain.begin(), t);
        Quat rotation = QuatIdentity;
        Vec3 scale(1.0f);
        for (const Transform* t : chain) {
            world = world * TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
            rotation = rotation * t->LocalRotation();
            scale = scale * t->LocalScale();
        }
        ExpectVecNear(l.Position(), Vec3(world * Vec4(0, 0, 0, 1)));
        EXPECT_NEAR(QuatAngle(l.Rotation(), rotation), 0.0f, 1e-3f);
        ExpectVecNear(l.LossyScale(), scale);
        // A point away from the origin also exercises the rotation and scale in the cached matrix;
        // the origin would show its translation alone.
        ExpectVecNear(Vec3(l.LocalToWorldMatrix() * Vec4(1, 2, 3, 1)), Vec3(world * Vec4(1, 2, 3, 1)));
    }
}
