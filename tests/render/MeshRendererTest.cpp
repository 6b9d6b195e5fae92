/*
 * Pins down when a MeshRenderer shares a material and when it makes its own, and how its world
 * bounds are computed. SharedMaterial only reads the slot, while GetMaterial and Materials replace
 * what the slot holds with a private copy the first time they are called. The order of those calls
 * therefore matters in the tests. Private copies belong to their renderer and go with it; the mesh
 * and the shared materials outlive it.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"

using namespace eng;

namespace {

class MeshRendererTest : public EngineTest {
protected:
    // Every renderer made here gets the same cube and the same wood, so a difference between two
    // of them can only come from their own instances or transforms.
    MeshRenderer* Renderer(const std::string& name, Transform* parent = nullptr) {
        auto* r = CreateGameObject(name, parent)->AddComponent<MeshRenderer>();
        r->SetMesh(cube);
        r->SetSharedMaterial(wood);
        return r;
    }
    // Member initialisers run after the EngineTest base is constructed, so the engine part of the
    // fixture exists before these assets are made.
    Mesh* cube = Mesh::Create("Cube", Primitives::Box(Vec3(1.0f)));
    Material* wood = Material::Create(Shader::Find("Dissolve"), "Wood");
};

}  // namespace

TEST_F(MeshRendererTest, OwnMaterialsAreCopiesThatNobodyElseSees) {
    MeshRenderer* a = Renderer("A");
    MeshRenderer* b = Renderer("B");
    Material* own = a->GetMaterial();
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, wood);
    EXPECT_EQ(own->GetName(), "Wood (Instance)");
    EXPECT_EQ(a->SharedMaterial(), own);  // the slot now holds the instance
    EXPECT_EQ(a->GetMaterial(), own);     // made once
    own->SetFloat("_DissolveAmount", 0.7f);
    EXPECT_FLOAT_EQ(wood->GetFloat("_DissolveAmount"), 0.0f);
    EXPECT_EQ(b->SharedMaterial(), wood);
    // Made after the other instance was changed, yet it starts at 0, because it is copied from the
    // shared wood.
    Material* otherOwn = b->GetMaterial();
    EXPECT_NE(otherOwn, own);
    EXPECT_FLOAT_EQ(otherOwn->GetFloat("_DissolveAmount"), 0.0f);
}

TEST_F(MeshRendererTest, EverySlotGetsItsOwnInstanceAndSetSlotsAreKept) {
    MeshRenderer* r = Renderer("Gun");
    Material* metal = Material::Create(Shader::Find("Standard"), "Metal");
    r->SetSharedMaterials({wood, metal, wood});
    const auto& own = r->Materials();
    ASSERT_EQ(own.size(), 3u);
    EXPECT_NE(own[0].Get(), own[2].Get());  // one copy per slot, even of the same material
    EXPECT_EQ(own[1]->GetName(), "Metal (Instance)");
    // Putting an instance back into the list does not copy it again.
    Material* first = own[0].Get();
    // own refers to the renderer's list, so the pointer was taken out of it before this call
    // changes that list.
    r->SetSharedMaterials({first});
    EXPECT_EQ(r->GetMaterial(), first);
}

TEST_F(MeshRendererTest, OwnInstancesGoWithTheRendererAndSharedOnesStay) {
    MeshRenderer* r = Renderer("Box");
    Ref<Material> own = r->GetMaterial();
    Ref<Material> shared = wood;
    // Takes the whole game object, renderer included; the removal happens in the Step below, not
    // here.
    Destroy(&r->GetGameObject());
    Step();
    EXPECT_FALSE(own);
    EXPECT_TRUE(shared);
}

TEST_F(MeshRendererTest, CopiesShareTheMeshAndMaterialsButNotOwnInstances) {
    // The template's renderer never makes an instance, so both copies start out with the shared
    // wood itself.
    GameObject* prefab = CreateTemplate("Shell");
    auto* templateRenderer = prefab->AddComponent<MeshRenderer>();
    templateRenderer->SetMesh(cube);
    templateRenderer->SetSharedMaterial(wood);
    MeshRenderer* a = Instantiate(*prefab)->GetComponent<MeshRenderer>();
    MeshRenderer* b = Instantiate(*prefab)->GetComponent<MeshRenderer>();
    EXPECT_EQ(a->GetMesh(), cube);
    EXPECT_EQ(a->SharedMaterial(), wood);
    EXPECT_EQ(b->SharedMaterial(), wood);

    // A live renderer with an instance: the copy starts out sharing it, then makes its own.
    Material* ownOfA = a->GetMaterial();
    ownOfA->SetFloat("_DissolveAmount", 0.5f);
    MeshRenderer* c = Instantiate(a->GetGameObject())->GetComponent<MeshRenderer>();
    EXPECT_EQ(c->SharedMaterial(), ownOfA);
    // The instance in the slot belongs to the first renderer, so this one makes a copy, starting
    // from the current value of 0.5.
    Material* ownOfC = c->GetMaterial();
    EXPECT_NE(ownOfC, ownOfA);
    EXPECT_FLOAT_EQ(ownOfC->GetFloat("_DissolveAmount"), 0.5f);
    ownOfC->SetFloat("_DissolveAmount", 1.0f);
    EXPECT_FLOAT_EQ(ownOfA->GetFloat("_DissolveAmount"), 0.5f);
}

TEST_F(MeshRendererTest, WorldBoundsFollowRotationScaleAndNesting) {
    MeshRenderer* turned = Renderer("Turned");
    turned->GetTransform().SetPosition({1, 2, 3});
    turned->GetTransform().SetRotation(Euler(0, 45, 0));
    Bounds b = turned->WorldBounds();
    ExpectVecNear(b.center, {1, 2, 3});
    // A half side of 0.5 turned by 45 degrees reaches 0.5 * cos 45 + 0.5 * sin 45 = 0.707, the
    // square root of 0.5.
    ExpectVecNear(b.extents, {std::sqrt(0.5f), 0.5f, std::sqrt(0.5f)});

    MeshRenderer* scaled = Renderer("Scaled");
    scaled->GetTransform().SetLocalScale({2, 1, -4});
    // The negative scale mirrors the cube but must not give a negative extent: 0.5 * |-4| = 2.
    ExpectVecNear(scaled->WorldBounds().extents, {1.0f, 0.5f, 2.0f});

    GameObject* parent = CreateGameObject("Parent");
    parent->GetTransform().SetPosition({0, 1, 0});
    parent->GetTransform().SetRotation(Euler(0, 0, 90));
    parent->GetTransform().SetLocalScale({2, 2, 2});
    MeshRenderer* nested = Renderer("Nested", &parent->GetTransform());
    nested->GetTransform().SetLocalPosition({1, 0, 0});
    nested->GetTransform().SetLocalScale({1, 0.5f, 1});
    b = nested->WorldBounds();
    // Local x maps to world y (turned 90 degrees about z), everything doubled.
    ExpectVecNear(b.center, {0, 3, 0});
    // Half sides of 0.5, 0.25 and 0.5 double to 1, 0.5 and 1, and the quarter turn swaps x and y.
    // The centre's local x of 1 becomes 2 upwards, plus the parent's 1 makes 3.
    ExpectVecNear(b.extents, {0.5f, 1.0f, 1.0f});

    // Without a mesh the bounds shrink to a point at the object's position.
    auto* empty = CreateGameObject("Empty")->AddComponent<MeshRenderer>();
    empty->GetTransform().SetPosition({4, 5, 6});
    ExpectVecNear(empty->WorldBounds().center, {4, 5, 6});
    ExpectVecNear(empty->WorldBounds().Size(), {0, 0, 0});
}
