#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "TableSceneArt.h"
#include "anim/AnimationClip.h"
#include "core/GameObject.h"
#include "data/DataFiles.h"
#include "model/GltfReader.h"
#include "model/Model.h"
#include "render/MeshRenderer.h"

using namespace eng;

namespace {

struct Expected {
    const char* file;
    std::vector<const char*> drawn;  // nodes with a mesh
    std::vector<const char*> points;  // empty nodes the scene places things at
    int textures;                     // pictures the file refers to, at least
    std::vector<std::string> clips = {};  // animations the game plays
};

// The enemies' Idle, Hit and Die, one set per enemy.
std::vector<std::string> EnemyClips() {
    std::vector<std::string> clips;
    for (const char* enemy : {"Enemy_Gatekeeper", "Enemy_Magician", "Enemy_Merchant", "Enemy_DemonPriest", "Enemy_TwoFaced"})
        for (const char* state : {"_Idle", "_Hit", "_Die"}) clips.push_back(std::string(enemy) + state);
    return clips;
}

const std::vector<Expected>& Models() {
    static const std::vector<Expected> models{
        {"TableRoom.glb", {"Table", "Room", "EnemyChair"}, {}, 2},
        {"ShotGun.glb", {"ShotGun", "ShotGun_BarrelGuard", "ShotGun_Bolt"}, {"ShotGun_Muzzle", "ShotGun_EjectPort"}, 1},
        {"Shells.glb",
         {"Shell_Live", "Shell_Blank", "Shell_EmpoweredLive", "Shell_Healing", "Shell_Electric", "Casing_Live", "Casing_Blank",
          "Casing_EmpoweredLive", "Casing_Healing", "Casing_Electric"},
         {},
         0},
        {"AmmoBox.glb", {"AmmoBox", "Cover"}, {}, 1},
        {"Lamp.glb", {"Lamp"}, {}, 0},
        {"Items.glb",
         {"Item_HealingTonic", "Item_SharpenedSlug", "Item_PowderPouch", "Item_Magnifier", "Item_SleightGlove", "Item_Handcuffs",
          "Item_ReversalDraught", "Item_ShellPicker", "Item_HairTrigger"},
         {},
         0},
        {"Talismans.glb",
         {"Talisman_WatchingEye", "Talisman_LifeCharm", "Talisman_Bible", "Talisman_FortuneDice", "Talisman_WheelOfFate"},
         {},
         0},
        {"Traits.glb",
         {"TraitVisual_Regeneration", "TraitVisual_Thief", "TraitVisual_Greedy", "TraitVisual_Demon", "TraitVisual_Frenzy",
          "TraitVisual_DoubleFaced", "TraitVisual_Magician"},
         {},
         0},
        {"Props.glb",
         {"RewardButton", "RewardButton_Cap", "ShopRefreshButton", "ShopRefreshButton_Cap", "Telephone", "Telephone_Handset",
          "HealthBoard"},
         {},
         1},
        {"Enemies.glb",
         {"Enemy_Gatekeeper_Body", "Enemy_Gatekeeper_Head", "Enemy_Magician_Body", "Enemy_Magician_Head", "Enemy_Merchant_Body",
          "Enemy_Merchant_Head", "Enemy_Merchant_Props", "Enemy_DemonPriest_Body", "Enemy_DemonPriest_Head",
          "Enemy_DemonPriest_Props", "Enemy_DemonPriest_Flame", "Enemy_TwoFaced_Body", "Enemy_TwoFaced_Head"},
         {"Enemy_Gatekeeper", "Enemy_Magician", "Enemy_Merchant", "Enemy_DemonPriest", "Enemy_TwoFaced"},
         0,
         EnemyClips()},
    };
    return models;
}

class CommittedModelsTest : public EngineTest {
protected:
    // A clip the game plays as a state: it moves nodes of its own file, every track over the whole
    // clip (so it replaces the pose of the state before), and a loop ends where it starts.
    static void ExpectPlayableClip(const Model& model, const std::string& name) {
        SCOPED_TRACE(name);
        const AnimationClip* clip = model.FindClip(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GT(clip->Length(), 0.2f);
        EXPECT_GE(clip->Tracks().size(), 4u) << "the body and the head, each moved and turned";
        const bool loop = name.ends_with("_Idle");
        for (const AnimationTrack& track : clip->Tracks()) {
            SCOPED_TRACE(track.path);
            EXPECT_GE(model.FindNode(track.path), 0);
            ASSERT_GE(track.keys.size(), 2u);
            EXPECT_NEAR(track.keys.front().time, 0.0f, 1e-4f);
            EXPECT_NEAR(track.keys.back().time, clip->Length(), 1e-4f);
            if (!loop) continue;
            const Vec4 start = track.keys.front().value, end = track.keys.back().value;
            if (track.property == AnimatedProperty::LocalRotation)
                EXPECT_LT(QuatAngle(ToRotation(start), ToRotation(end)), 0.05f);
            else
                EXPECT_LT(glm::length(Vec3(end - start)), 1e-4f);
        }
    }
};

}  // namespace

TEST_F(CommittedModelsTest, EveryModelLoadsWithTheNodesTheSceneUses) {
    for (const Expected& expected : Models()) {
        SCOPED_TRACE(expected.file);
        log.Clear();
        Model* model = TableSceneArt::LoadModel(expected.file);
        ASSERT_TRUE(model->IsLoaded());
        EXPECT_EQ(log.Count(LogLevel::Warning), 0) << (log.Entries().empty() ? "" : log.Entries()[0].message);
        for (const char* name : expected.drawn) {
            const int node = model->FindNode(name);
            ASSERT_GE(node, 0) << name;
            const int mesh = model->Nodes()[static_cast<std::size_t>(node)].mesh;
            ASSERT_GE(mesh, 0) << name;
            const ModelMesh& drawn = model->Meshes()[static_cast<std::size_t>(mesh)];
            EXPECT_GT(drawn.mesh->Indices().size(), 0u) << name;
            EXPECT_EQ(static_cast<int>(drawn.materials.size()), drawn.mesh->SubMeshCount()) << name;
            // Small props, but none thinner than a shell casing's rim.
            const Vec3 size = drawn.mesh->LocalBounds().Size();
            EXPECT_GT(std::max({size.x, size.y, size.z}), 0.02f) << name;
        }
        for (const char* name : expected.points) EXPECT_GE(model->FindNode(name), 0) << name;
        int textures = 0;
        for (const Ref<Texture2D>& texture : model->Textures()) {
            ASSERT_TRUE(texture);
            // The phone build ships them: small pictures, kept whole on the CPU.
            EXPECT_LE(std::max(texture->Width(), texture->Height()), 512) << texture->GetName();
            EXPECT_EQ(texture->Pixels().size(), static_cast<std::size_t>(texture->Width() * texture->Height() * 4));
            ++textures;
        }
        EXPECT_GE(textures, expected.textures);
        for (const std::string& name : expected.clips) ExpectPlayableClip(*model, name);
    }
}

TEST_F(CommittedModelsTest, TexturedMaterialsPointAtLiveTextures) {
    Model* table = TableSceneArt::LoadModel("TableRoom.glb");
    GameObject* object = table->InstantiateNode("Table");
    const Material* wood = object->GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_NE(wood, nullptr);
    const Texture2D* texture = Texture2D::Resolve(wood->GetTexture("_MainTex"));
    ASSERT_NE(texture, nullptr);
    EXPECT_GT(texture->Width(), 16);
    // The wood's colour comes from the factor times the picture: neither is left white.
    EXPECT_LT(wood->GetColor("_Color").b, 0.6f);
}

// The wood of the table, the gun and the box is one picture, decoded and uploaded once.
TEST_F(CommittedModelsTest, APictureSharedByFilesIsLoadedOnce) {
    auto woodOf = [](const char* file) -> const Texture2D* {
        for (const Ref<Texture2D>& texture : TableSceneArt::LoadModel(file)->Textures())
            if (texture && texture->GetName().find("Wood.png") == 0) return texture.Get();
        return nullptr;
    };
    const Texture2D* table = woodOf("TableRoom.glb");
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(woodOf("ShotGun.glb"), table);
    // Parsed ahead, a file decodes its pictures anyway; the live one is still the one taken.
    const std::string models = DataFiles::AssetsDirectory() + "/Models/";
    GltfReader::Prefetch({models + "AmmoBox.glb"});
    EXPECT_EQ(woodOf("AmmoBox.glb"), table);
}

// The shotgun's pump and bolt move along the barrel axis: the model keeps that axis as +z, the
// muzzle ahead of the receiver and the bolt on the pump.
TEST_F(CommittedModelsTest, TheShotGunsPartsSitWhereTheAnimationsExpectThem) {
    GameObject* gun = CreateGameObject("ShotGun");
    const TableSceneArt::ShotGunPoints points = TableSceneArt::DressShotGun(*gun);
    ASSERT_NE(points.muzzle, &gun->GetTransform());
    ASSERT_NE(points.ejectPort, &gun->GetTransform());
    EXPECT_GT(points.muzzle->LocalPosition().z, 0.4f);
    EXPECT_NEAR(points.muzzle->LocalPosition().x, 0.0f, 1e-3f);
    GameObject* pump = gun->FindChild("ShotGun_BarrelGuard");
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(&pump->GetTransform().GetParent()->GetGameObject(), gun);
    ASSERT_NE(pump->FindChild("ShotGun_Bolt"), nullptr);
    // The eject port is on the gun's right, by the receiver.
    EXPECT_GT(points.ejectPort->LocalPosition().x, 0.0f);
    EXPECT_LT(std::abs(points.ejectPort->LocalPosition().z), 0.1f);
}

// Closed, the cover lies on the box; open, it stands up beyond the hinge on the box's -z side.
TEST_F(CommittedModelsTest, TheAmmoBoxCoverClosesOverTheBoxAndOpensAway) {
    GameObject* box = TableSceneArt::CreateAmmoBoxTemplate();
    GameObject* cover = box->FindChild("Cover");
    ASSERT_NE(cover, nullptr);
    const Bounds lid = cover->GetComponent<MeshRenderer>()->GetMesh()->LocalBounds();
    auto lidCentreIn = [&](Vec3 euler) {
        cover->GetTransform().SetLocalEulerAngles(euler);
        return Vec3(box->GetTransform().WorldToLocalMatrix() * cover->GetTransform().LocalToWorldMatrix() * Vec4(lid.center, 1.0f));
    };
    const Vec3 closed = lidCentreIn({-90.0f, 0.0f, 0.0f});
    EXPECT_NEAR(closed.z, 0.0f, 0.01f);
    EXPECT_GT(closed.y, 0.05f);
    const Vec3 open = lidCentreIn({-210.0f, 0.0f, 0.0f});
    EXPECT_LT(open.z, -0.05f);
    EXPECT_GT(open.y, closed.y);
}
