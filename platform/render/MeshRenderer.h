#pragma once
#include <vector>

#include "core/Bounds.h"
#include "core/Component.h"
#include "render/Material.h"
#include "render/Mesh.h"

namespace eng {

// Draws a mesh with one material per sub-mesh; materials beyond the sub-mesh count draw the last
// sub-mesh again, in list order (extra passes such as outlines).
//
// Shared materials are assets that many renderers may use. Materials() gives this renderer its
// own instances instead: on first access each shared slot is replaced by a copy that belongs to
// this renderer, so changing it never touches anything else. Own instances are destroyed with
// the renderer. A copy of the component (Instantiate) shares the mesh and the current materials;
// its own instances are made afresh on its first Materials().
class MeshRenderer final : public ComponentBase<MeshRenderer> {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& other);

    Mesh* GetMesh() const { return mesh_.Get(); }
    void SetMesh(Mesh* mesh) { mesh_ = mesh; }

    const std::vector<Ref<Material>>& SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { materials_ = std::move(materials); }
    // The first slot (null without one); setting it leaves exactly one slot.
    Material* SharedMaterial() const;
    void SetSharedMaterial(Material* material);

    const std::vector<Ref<Material>>& Materials();
    Material* GetMaterial();  // first own instance, null without slots

    // Axis-aligned world box of the mesh bounds under the object's transform (zero-size at the
    // object's position without a mesh).
    Bounds WorldBounds() const;
    Bounds WorldBounds(const Mat4& localToWorld) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool IsOwnInstance(const Ref<Material>& material) const;

    Ref<Mesh> mesh_;
    std::vector<Ref<Material>> materials_;
    std::vector<Ref<Material>> ownInstances_;
};

}  // namespace eng
