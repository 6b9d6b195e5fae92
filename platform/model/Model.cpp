#include "model/Model.h"

#include <filesystem>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/StartupTimeline.h"
#include "core/Transform.h"
#include "model/GltfReader.h"
#include "render/MeshRenderer.h"
#include "render/Primitives.h"

namespace eng {

namespace {
const Vec4 StandInColour{1.0f, 0.0f, 0.85f, 1.0f};  // magenta: nothing in the game is this colour
constexpr float StandInSize = 0.12f;
}  // namespace

// The name is taken from path_, not from the parameter, which has already been moved from; this
// relies on path_ being declared before name_. "props/crate.glb" gives the name "crate".
Model::Model(std::string path) : path_(std::move(path)), name_(std::filesystem::path(path_).stem().string()) {}

Model* Model::Load(const std::string& path, const ModelLoadOptions& options) {
    const StartupTimeline::Span span("models");
    // The constructor is private, so std::make_unique could not call it. The engine takes
    // ownership here and callers get a plain pointer they must not delete.
    Model* model = Engine::Current().Adopt(std::unique_ptr<Model>(new Model(path)));
    std::string error, warnings;
    model->loaded_ = GltfReader::Read(*model, options, error, warnings);
    if (!model->loaded_) {
        Log::Warning("Model '" + path + "' could not be loaded (" + error + "); showing a magenta stand-in instead.");
    } else if (!warnings.empty()) {
        Log::Warning("Model '" + path + "' loaded with problems: " + warnings);
    }
    return model;
}

// Linear search; when names repeat, the first node in the list wins, and -1 means no match.
int Model::FindNode(std::string_view name) const {
    for (std::size_t i = 0; i < nodes_.size(); ++i)
        if (nodes_[i].name == name) return static_cast<int>(i);
    return -1;
}

AnimationClip* Model::FindClip(std::string_view name) const {
    for (const Ref<AnimationClip>& clip : clips_)
        if (clip && clip->GetName() == name) return clip.Get();
    return nullptr;
}

// A template is made without a parent, so `parent` is ignored when asTemplate is true.
GameObject* Model::MakeRoot(const std::string& name, Transform* parent, bool asTemplate) const {
    return asTemplate ? CreateTemplate(name) : CreateGameObject(name, parent);
}

GameObject* Model::Instantiate(const std::string& name, Transform* parent, bool asTemplate) const {
    if (!loaded_) return StandIn(name, parent, asTemplate);
    GameObject* root = MakeRoot(name, parent, asTemplate);
    // The file's root nodes become children of the new object and keep their own positions.
    for (int node : roots_) Build(node, root->GetTransform());
    return root;
}

GameObject* Model::InstantiateNode(std::string_view node, Transform* parent, bool asTemplate) const {
    if (!loaded_) return StandIn(std::string(node), parent, asTemplate);
    const int index = FindNode(node);
    if (index < 0) {
        Log::Warning("Model '" + path_ + "' has no node '" + std::string(node) + "'; showing a magenta stand-in instead.");
        return StandIn(std::string(node), parent, asTemplate);
    }
    const ModelNode& source = nodes_[static_cast<std::size_t>(index)];
    GameObject* root = MakeRoot(source.name, parent, asTemplate);
    // The node's position is left out on purpose; its children are placed relative to it, so their
    // layout still holds.
    root->GetTransform().SetLocalRotation(source.rotation);
    root->GetTransform().SetLocalScale(source.scale);
    Dress(index, *root);
    for (int child : source.children) Build(child, root->GetTransform());
    return root;
}

bool Model::DressObject(std::string_view node, GameObject& target, bool withChildren) const {
    // A failed load also gives -1, so both failures share one branch; only a missing node warns
    // here, as Load has already reported a bad file.
    const int index = loaded_ ? FindNode(node) : -1;
    if (index < 0) {
        if (loaded_)
            Log::Warning("Model '" + path_ + "' has no node '" + std::string(node) + "'; showing a magenta stand-in instead.");
        DressAsStandIn(target);
        return false;
    }
    // The target keeps its own transform, so the node's rotation and scale are not applied to it.
    Dress(index, target);
    if (withChildren)
        for (int child : nodes_[static_cast<std::size_t>(index)].children) Build(child, target.GetTransform());
    return true;
}

// `node` must be a valid index into nodes_, and the child lists must form a tree, or the recursion
// would not end.
void Model::Build(int node, Transform& parent) const {
    const ModelNode& source = nodes_[static_cast<std::size_t>(node)];
    GameObject* object = CreateGameObject(source.name, &parent);
    Transform& t = object->GetTransform();
    t.SetLocalPosition(source.position);
    t.SetLocalRotation(source.rotation);
    t.SetLocalScale(source.scale);
    Dress(node, *object);
    for (int child : source.children) Build(child, t);
}

void Model::Dress(int node, GameObject& object) const {
    const int mesh = nodes_[static_cast<std::size_t>(node)].mesh;
    // A node without a mesh only groups others: it gets no renderer, and one already on the object
    // stays unchanged.
    if (mesh < 0) return;
    const ModelMesh& source = meshes_[static_cast<std::size_t>(mesh)];
    auto* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<MeshRenderer>();
    renderer->SetMesh(source.mesh.Get());
    renderer->SetSharedMaterials(source.materials);
}

GameObject* Model::StandIn(const std::string& name, Transform* parent, bool asTemplate) const {
    GameObject* root = MakeRoot(name, parent, asTemplate);
    DressAsStandIn(*root);
    return root;
}

void Model::DressAsStandIn(GameObject& object) const {
    if (!standInMesh_) {
        MeshData box;  // standing on the origin, like the props it replaces
        // Raised by half its size, 0.12 / 2 = 0.06, so the box spans 0 to 0.12 in y.
        box.Append(Primitives::Box(Vec3(StandInSize)), TRS({0.0f, StandInSize / 2.0f, 0.0f}, QuatIdentity, Vec3(1.0f)));
        standInMesh_ = Mesh::Create("Stand-in " + name_, box);
        Material* material = Material::Create(Shader::Find("Standard"), "Stand-in " + name_);
        material->SetColor("_Color", StandInColour);
        material->SetColor("_EmissionColor", StandInColour * 0.4f);
        standInMaterial_ = material;
    }
    auto* renderer = object.GetComponent<MeshRenderer>();
    if (!renderer) renderer = object.AddComponent<MeshRenderer>();
    renderer->SetMesh(standInMesh_.Get());
    renderer->SetSharedMaterial(standInMaterial_.Get());
}

}  // namespace eng
