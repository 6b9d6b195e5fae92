#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "EngineTest.h"
#include "ExpectVec.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "model/GltfReader.h"
#include "model/Model.h"
#include "render/Mesh.h"
#include "render/MeshRenderer.h"

using namespace eng;

namespace {

std::string Base64(const std::vector<unsigned char>& bytes) {
    static const char* digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const unsigned v = bytes[i] << 16 | (i + 1 < bytes.size() ? bytes[i + 1] << 8 : 0) | (i + 2 < bytes.size() ? bytes[i + 2] : 0);
        out += digits[v >> 18 & 63];
        out += digits[v >> 12 & 63];
        out += i + 1 < bytes.size() ? digits[v >> 6 & 63] : '=';
        out += i + 2 < bytes.size() ? digits[v & 63] : '=';
    }
    return out;
}

template <class T>
void Put(std::vector<unsigned char>& bytes, std::initializer_list<T> values) {
    for (T v : values) {
        unsigned char raw[sizeof(T)];
        std::memcpy(raw, &v, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
    }
}

// A parent node "Frame" (moved to x = 1, turned 90° about y) holding "Part": one triangle in a red
// material, and a clip "Slide" moving Part from x = 0 to x = 2 over one second, all in glTF's axes.
// The triangle's second corner lies at x = cornerX.
std::string SmallScene(float cornerX = 1.0f) {
    std::vector<unsigned char> buffer;
    Put<float>(buffer, {0, 0, 0, cornerX, 0, 0, 0, 1, 0});   // 0: positions, 36 bytes
    Put<std::uint16_t>(buffer, {0, 1, 2, 0});          // 36: indices, 6 bytes + padding
    Put<float>(buffer, {0, 1});                        // 44: key times
    Put<float>(buffer, {0, 0, 0, 2, 0, 0});            // 52: key positions
    return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0]}],
      "nodes":[{"name":"Frame","translation":[1,0,0],"rotation":[0,0.70710678,0,0.70710678],"children":[1]},
               {"name":"Part","mesh":0}],
      "meshes":[{"name":"Tri","primitives":[{"attributes":{"POSITION":0},"indices":1,"material":0}]}],
      "materials":[{"name":"Red","pbrMetallicRoughness":{"baseColorFactor":[1,0,0,1],"metallicFactor":0,"roughnessFactor":0.25}}],
      "animations":[{"name":"Slide","channels":[{"sampler":0,"target":{"node":1,"path":"translation"}}],
                     "samplers":[{"input":2,"output":3,"interpolation":"LINEAR"}]}],
      "accessors":[
        {"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","min":[0,0,0],"max":[)" + std::to_string(cornerX) + R"(,1,0]},
        {"bufferView":1,"componentType":5123,"count":3,"type":"SCALAR"},
        {"bufferView":2,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},
        {"bufferView":3,"componentType":5126,"count":2,"type":"VEC3"}],
      "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":6},
                     {"buffer":0,"byteOffset":44,"byteLength":8},{"buffer":0,"byteOffset":52,"byteLength":24}],
      "buffers":[{"byteLength":)" +
           std::to_string(buffer.size()) + R"(,"uri":"data:application/octet-stream;base64,)" + Base64(buffer) + R"("}]})";
}

class ModelTest : public EngineTest {
protected:
    std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = std::filesystem::temp_directory_path() / ("shellgame-model-" + name);
        std::ofstream(path, std::ios::binary) << text;
        written_.push_back(path);
        return path.string();
    }
    ~ModelTest() override {
        for (const auto& path : written_) std::filesystem::remove(path);
    }

private:
    std::vector<std::filesystem::path> written_;
};

}  // namespace

TEST_F(ModelTest, BuildsTheNodeTreeMeshAndMaterialInEngineAxes) {
    Model* model = Model::Load(Write("small.gltf", SmallScene()));
    ASSERT_TRUE(model->IsLoaded());
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    GameObject* root = model->Instantiate("Small");
    ASSERT_EQ(root->GetTransform().ChildCount(), 1);
    Transform& frame = *root->GetTransform().GetChild(0);
    EXPECT_EQ(frame.GetGameObject().GetName(), "Frame");
    // glTF's +x is the model's left: mirrored, the frame sits at x = -1 and turns the other way.
    ExpectVecNear(frame.LocalPosition(), Vec3(-1.0f, 0.0f, 0.0f));
    ExpectVecNear(frame.LocalRotation() * VecRight, Vec3(0.0f, 0.0f, 1.0f));
    ASSERT_EQ(frame.ChildCount(), 1);
    auto* renderer = frame.GetChild(0)->GetGameObject().GetComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    const Mesh& mesh = *renderer->GetMesh();
    ASSERT_EQ(mesh.Vertices().size(), 3u);
    ExpectVecNear(mesh.Vertices()[1].position, Vec3(-1.0f, 0.0f, 0.0f));
    // The triangle faces +z in the file; here too, by our winding rule.
    const auto& v = mesh.Vertices();
    const auto& i = mesh.Indices();
    ASSERT_EQ(i.size(), 3u);
    const Vec3 a = v[i[0]].position, b = v[i[1]].position, c = v[i[2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).z, 0.0f);
    ASSERT_EQ(renderer->SharedMaterials().size(), 1u);
    const Material& red = *renderer->SharedMaterials()[0];
    EXPECT_EQ(red.GetName(), "Red");
    ExpectVecNear(Vec3(red.GetColor("_Color")), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(red.GetFloat("_Smoothness"), 0.75f, 1e-4f);
}

TEST_F(ModelTest, NodeAnimationsBecomeClipsOnTheNodeNames) {
    Model* model = Model::Load(Write("anim.gltf", SmallScene()));
    AnimationClip* slide = model->FindClip("Slide");
    ASSERT_NE(slide, nullptr);
    EXPECT_FLOAT_EQ(slide->Length(), 1.0f);
    ASSERT_EQ(slide->Tracks().size(), 1u);
    const AnimationTrack& track = slide->Tracks()[0];
    EXPECT_EQ(track.path, "Part");
    EXPECT_EQ(track.property, AnimatedProperty::LocalPosition);
    ExpectVecNear(Vec3(track.Evaluate(0.5f)), Vec3(-1.0f, 0.0f, 0.0f));
}

// A clip's tracks name the nodes it moves, which is how an animator on an instance finds them.
TEST_F(ModelTest, AClipPlaysOnAnInstanceThroughAnAnimator) {
    Model* model = Model::Load(Write("play.gltf", SmallScene()));
    GameObject* root = model->Instantiate("Small");
    AnimatorController* controller = AnimatorController::Create("Small");
    controller->AddState(0, "Slide", model->FindClip("Slide"));
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(controller);
    animator->Play("Slide");
    animator->Evaluate(0.75f);
    GameObject* part = root->FindChild("Part");
    ASSERT_NE(part, nullptr);
    ExpectVecNear(part->GetTransform().LocalPosition(), Vec3(-1.5f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ModelTest, ANodeAloneBecomesTheRoot) {
    Model* model = Model::Load(Write("node.gltf", SmallScene()));
    GameObject* part = model->InstantiateNode("Part", nullptr, true);
    EXPECT_EQ(part->GetName(), "Part");
    EXPECT_NE(part->GetComponent<MeshRenderer>(), nullptr);
    EXPECT_EQ(part->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// Every way a file can fail gives exactly one warning naming it, and instances that still show.
TEST_F(ModelTest, BadFilesGiveOneWarningAndAVisibleStandIn) {
    struct Case {
        const char* label;
        std::string path;
    };
    const std::vector<Case> cases{
        {"missing", (std::filesystem::temp_directory_path() / "shellgame-model-nowhere.glb").string()},
        {"not glTF", Write("garbage.glb", "this is not a model at all")},
        {"cut short", Write("short.gltf", SmallScene().substr(0, 200))},
        {"no nodes", Write("empty.gltf", R"({"asset":{"version":"2.0"}})")},
    };
    for (const Case& c : cases) {
        log.Clear();
        Model* model = Model::Load(c.path);
        EXPECT_FALSE(model->IsLoaded()) << c.label;
        GameObject* first = model->Instantiate("Prop");
        GameObject* second = model->InstantiateNode("Part");
        ASSERT_EQ(log.Count(LogLevel::Warning), 1) << c.label;
        EXPECT_NE(log.Messages(LogLevel::Warning)[0].find(c.path), std::string::npos) << c.label;
        for (GameObject* standIn : {first, second}) {
            auto* renderer = standIn->GetComponent<MeshRenderer>();
            ASSERT_NE(renderer, nullptr) << c.label;
            EXPECT_GT(renderer->GetMesh()->Indices().size(), 0u) << c.label;
            EXPECT_GT(renderer->WorldBounds().Size().y, 0.05f) << c.label;
        }
        EXPECT_EQ(first->GetName(), "Prop");
    }
}

TEST_F(ModelTest, AMissingNodeOfAGoodFileWarnsOnceWithTheStandIn) {
    Model* model = Model::Load(Write("good.gltf", SmallScene()));
    GameObject* standIn = model->InstantiateNode("Barrel");
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_NE(log.Messages(LogLevel::Warning)[0].find("Barrel"), std::string::npos);
    EXPECT_NE(standIn->GetComponent<MeshRenderer>(), nullptr);
}

// What was read of a file is kept for later loads (every run loads the same models): a file
// written again, or gone, must be read again, in this engine and the next.
TEST_F(ModelTest, AFileWrittenAgainOrRemovedIsReadAgain) {
    const auto materialOf = [](Model& model) {
        const auto* renderer = model.InstantiateNode("Part")->GetComponent<MeshRenderer>();
        return renderer ? renderer->SharedMaterials()[0]->GetName() : std::string("none");
    };
    const std::string path = Write("rewritten.gltf", SmallScene());
    EXPECT_EQ(materialOf(*Model::Load(path)), "Red");
    EXPECT_EQ(materialOf(*Model::Load(path)), "Red");  // kept

    std::string blue = SmallScene();
    blue.replace(blue.find("\"Red\""), 5, "\"Deep blue\"");
    Write("rewritten.gltf", blue);
    EXPECT_EQ(materialOf(*Model::Load(path)), "Deep blue");
    {
        Engine next;
        EXPECT_EQ(materialOf(*Model::Load(path)), "Deep blue");
    }
    std::filesystem::remove(path);
    log.Clear();
    EXPECT_FALSE(Model::Load(path)->IsLoaded());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// The decoded meshes of a kept file serve every later load, in this engine and the next, until
// the file is written again; a primitive that cannot be drawn is reported by every load.
TEST_F(ModelTest, KeptMeshesLoadAlikeUntilTheFileIsWrittenAgain) {
    const auto firstCorner = [](Model& model) {
        EXPECT_EQ(model.Meshes().size(), 1u);
        if (model.Meshes().empty()) return Vec3(NAN);
        const Mesh& mesh = *model.Meshes()[0].mesh;
        EXPECT_EQ(mesh.Indices().size(), 3u);
        return mesh.Vertices().at(1).position;
    };
    const std::string path = Write("decoded.gltf", SmallScene());
    ExpectVecNear(firstCorner(*Model::Load(path)), Vec3(-1.0f, 0.0f, 0.0f));  // x mirrored
    {
        Engine next;
        ExpectVecNear(firstCorner(*Model::Load(path)), Vec3(-1.0f, 0.0f, 0.0f));
    }
    // The corner moved, and a second primitive that is not a triangle list.
    std::string twice = SmallScene(3.0f);
    const std::string last = R"("material":0}])";
    twice.replace(twice.find(last), last.size(), R"("material":0},{"attributes":{"POSITION":0},"mode":1}])");
    Write("decoded.gltf", twice);
    for (int load = 0; load < 2; ++load) {
        log.Clear();
        ExpectVecNear(firstCorner(*Model::Load(path)), Vec3(-3.0f, 0.0f, 0.0f));
        EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    }
}

// Files read ahead on a worker load as the same model, warnings and failures included; a file
// written again after it was read ahead is read again.
TEST_F(ModelTest, AFileReadAheadLoadsAsTheFileItself) {
    const std::string good = Write("ahead.gltf", SmallScene());
    const std::string bad = Write("ahead-short.gltf", SmallScene().substr(0, 200));
    auto shape = [](const Model& model) {
        std::vector<std::string> names;
        for (const ModelNode& node : model.Nodes()) names.push_back(node.name + "/" + std::to_string(node.mesh));
        return std::make_tuple(model.IsLoaded(), names, model.Meshes().size(), model.Clips().size(), model.Textures().size());
    };
    const auto plain = shape(*Model::Load(good));
    log.Clear();
    Model::Load(bad);
    const std::vector<std::string> plainWarnings = log.Messages(LogLevel::Warning);
    ASSERT_EQ(plainWarnings.size(), 1u);

    GltfReader::Prefetch({good, bad});  // read in this order
    log.Clear();
    EXPECT_FALSE(Model::Load(bad)->IsLoaded());  // waits for both
    EXPECT_EQ(log.Messages(LogLevel::Warning), plainWarnings);
    EXPECT_EQ(shape(*Model::Load(good)), plain);

    GltfReader::Prefetch({good});
    Write("ahead.gltf", "spoilt after it was read ahead");
    log.Clear();
    EXPECT_FALSE(Model::Load(good)->IsLoaded());
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}
