#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "anim/AnimationClip.h"
#include "core/Math.h"
#include "core/Object.h"
#include "render/Material.h"
#include "render/Mesh.h"
#include "render/Texture2D.h"

namespace eng {

class GameObject;
class Transform;

struct ModelLoadOptions {
    // Shader of the model's opaque materials ("Standard" when null); blended ones use "Transparent".
    const Shader* opaqueShader = nullptr;
};

// One node of a model file, placed in its parent's space (engine axes).
struct ModelNode {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    int mesh = -1;  // index into Meshes()
};

// A mesh of the file with one material per sub-mesh.
struct ModelMesh {
    Ref<Mesh> mesh;
    std::vector<Ref<Material>> materials;
};

// A loaded glTF 2.0 file (.glb or .gltf): its meshes, materials, textures, node tree and node
// animations, turned into scene objects on demand. A file that cannot be read still gives a
// model: it logs one warning naming the file, and every instance is a bright stand-in box, so a
// broken asset shows in the scene instead of stopping the game.
class Model final : public Object {
public:
    // Loads now; owned by the current engine (freed by Destroy).
    static Model* Load(const std::string& path, const ModelLoadOptions& options = {});

    const std::string& GetName() const override { return name_; }
    const std::string& Path() const { return path_; }
    bool IsLoaded() const { return loaded_; }

    // The whole scene of the file under a new object named `name`: a root template when asked,
    // else a scene object under `parent`.
    GameObject* Instantiate(const std::string& name, Transform* parent = nullptr, bool asTemplate = false) const;
    // One node and everything below it, the node becoming the root (at the origin of its parent,
    // keeping its rotation and scale). A missing node logs a warning and gives the stand-in.
    GameObject* InstantiateNode(std::string_view node, Transform* parent = nullptr, bool asTemplate = false) const;

    // Gives an existing object a node's look: its mesh and materials, and (when asked) everything
    // below it as children. False, with a warning and the stand-in's look, when the node is missing.
    bool DressObject(std::string_view node, GameObject& target, bool withChildren = true) const;

    const std::vector<ModelNode>& Nodes() const { return nodes_; }
    const std::vector<int>& RootNodes() const { return roots_; }
    const std::vector<ModelMesh>& Meshes() const { return meshes_; }
    const std::vector<Ref<AnimationClip>>& Clips() const { return clips_; }
    const std::vector<Ref<Texture2D>>& Textures() const { return textures_; }
    int FindNode(std::string_view name) const;
    AnimationClip* FindClip(std::string_view name) const;

private:
    friend class GltfReader;
    explicit Model(std::string path);

    GameObject* MakeRoot(const std::string& name, Transform* parent, bool asTemplate) const;
    void Build(int node, Transform& parent) const;
    void Dress(int node, GameObject& object) const;
    GameObject* StandIn(const std::string& name, Transform* parent, bool asTemplate) const;
    void DressAsStandIn(GameObject& object) const;

    std::string path_;
    std::string name_;
    bool loaded_ = false;
    std::vector<ModelNode> nodes_;
    std::vector<int> roots_;
    std::vector<ModelMesh> meshes_;
    std::vector<Ref<AnimationClip>> clips_;
    std::vector<Ref<Texture2D>> textures_;
    mutable Ref<Mesh> standInMesh_;
    mutable Ref<Material> standInMaterial_;
};

}  // namespace eng
