/*
 * Builds small scenes in front of one camera and inspects the list of draws that RenderSystem
 * makes for it, without looking at pixels. Renderer() puts an object into the scene and Draws()
 * asks for a fresh list, so a test can compare order, sub-mesh choice and culling directly. The
 * materials differ by shader, and the expected orders rest on the queues those shaders bring with
 * them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "render/Primitives.h"
#include "render/RenderSystem.h"

using namespace eng;

namespace {

class RenderSystemTest : public EngineTest {
protected:
    // The camera keeps its starting pose, so the tests place visible objects at positive Z and use
    // negative Z for what lies behind it.
    RenderSystemTest() { camera = CreateGameObject("Eye")->AddComponent<Camera>(); }

    // Without a mesh argument the shared unit cube is used. The material list may hold null
    // entries, which the culling test relies on.
    MeshRenderer* Renderer(const std::string& name, Vec3 position, std::vector<Ref<Material>> materials, Mesh* mesh = nullptr) {
        auto* r = CreateGameObject(name)->AddComponent<MeshRenderer>();
        r->GetTransform().SetPosition(position);
        r->SetMesh(mesh ? mesh : cube);
        r->SetSharedMaterials(std::move(materials));
        return r;
    }
    std::vector<DrawItem> Draws() {
        std::vector<DrawItem> items;
        engine.GetSystem<RenderSystem>().BuildDrawList(*camera, items);
        return items;
    }

    Camera* camera = nullptr;
    // These initialisers run after the EngineTest base is built and before the constructor body,
    // so the assets can use the engine.
    Mesh* cube = Mesh::Create("Cube", Primitives::Box(Vec3(1.0f)));
    Material* wood = Material::Create(Shader::Find("Standard"), "Wood");
    Material* glass = Material::Create(Shader::Find("Transparent"), "Glass");
    Material* mask = Material::Create(Shader::Find("Outline Mask"), "Mask");
    Material* outline = Material::Create(Shader::Find("Outline"), "Outline");
};

}  // namespace

TEST_F(RenderSystemTest, DrawsGoByQueueThenSceneOrderAndTransparentsBackToFront) {
    Renderer("NearGlass", {0, 0, 3}, {glass});
    MeshRenderer* item = Renderer("Item", {1, 0, 5}, {wood, mask, outline});
    Renderer("FarGlass", {0, 0, 8}, {glass});
    Renderer("Table", {0, -1, 5}, {wood});
    const auto items = Draws();
    std::vector<std::string> order;
    for (const DrawItem& d : items) order.push_back(d.renderer->GetName() + "/" + d.material->GetName());
    // Both wood draws come first, in creation order, although Item's other passes were set up
    // before Table. The glass at depth 8 precedes the glass at depth 3, the reverse of creation
    // order.
    EXPECT_EQ(order, (std::vector<std::string>{"Item/Wood", "Table/Wood", "Item/Mask", "Item/Outline", "FarGlass/Glass",
                                               "NearGlass/Glass"}));
    // Passes beyond the mesh's one sub-mesh draw it again.
    for (const DrawItem& d : items) {
        if (d.renderer == item) {
            EXPECT_EQ(d.subMesh, 0);
        }
    }
    EXPECT_EQ(items.front().localToWorld, item->GetTransform().LocalToWorldMatrix());
}

TEST_F(RenderSystemTest, EachMaterialDrawsItsOwnSubMesh) {
    Mesh* gun = Mesh::Create("Gun", {Primitives::Box(Vec3(1.0f)), Primitives::Cylinder(0.1f, 1.0f)});
    // Three materials meet two sub-meshes: wood takes 0, glass takes 1, and mask has none left, so
    // it falls back to the last.
    Renderer("Gun", {0, 0, 4}, {wood, glass, mask}, gun);
    std::vector<int> subMeshes;
    for (const DrawItem& d : Draws()) subMeshes.push_back(d.subMesh);
    EXPECT_EQ(subMeshes, (std::vector<int>{0, 1, 1}));  // wood, mask (last sub-mesh again), glass: by queue
}

TEST_F(RenderSystemTest, LeavesOutWhatTheCameraCannotSeeOrDraw) {
    Renderer("Behind", {0, 0, -5}, {wood});
    Renderer("FarLeft", {-50, 0, 5}, {wood});
    Renderer("TooFar", {0, 0, 2000}, {wood});
    // The object itself is in view; only its empty material slot keeps it out of the list.
    Renderer("NoMaterial", {0, 0, 5}, {nullptr});
    MeshRenderer* off = Renderer("Disabled", {0, 0, 5}, {wood});
    off->SetEnabled(false);
    MeshRenderer* hidden = Renderer("Hidden", {0, 0, 5}, {wood});
    hidden->GetGameObject().SetActive(false);
    // The cube reaches from y 1.7 to 2.7, so culling must test its extent and keep it while any
    // part is inside.
    Renderer("Edge", {0, 2.2f, 4}, {wood});  // partly inside the top of the view
    const auto items = Draws();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].renderer->GetName(), "Edge");
}

TEST_F(RenderSystemTest, ParticleSystemsWithParticlesAreDrawn) {
    auto* flash = CreateGameObject("Flash")->AddComponent<ParticleSystem>();
    flash->GetTransform().SetPosition({0, 0, 4});
    flash->material = Material::Create(Shader::Find("Particles"), "Spark");
    // With no steady emission, the burst of 3 at time zero is the only source of particles. The
    // list is therefore empty until Step() runs the system once.
    flash->rateOverTime = 0.0f;
    flash->bursts = {{0.0f, 3}};
    EXPECT_TRUE(Draws().empty());
    Step();
    const auto items = Draws();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].particles, flash);
    EXPECT_EQ(items[0].queue, RenderQueues::Transparent);
}
