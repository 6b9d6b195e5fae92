/*
 * Manages a mesh's materials and world bounds, and lists the renderer with the render system while
 * enabled. Materials() swaps shared slots for private copies and records them in ownInstances_;
 * that record tells later calls which slots to skip and OnDestroy what to destroy.
 */
#include "render/MeshRenderer.h"

#include "core/Engine.h"
#include "render/RenderSystem.h"

namespace eng {

// ownInstances_ starts empty here, so the copy does not destroy materials belonging to the
// original.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : ComponentBase(other), mesh_(other.mesh_), materials_(other.materials_) {}

Material* MeshRenderer::SharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().Get(); }

void MeshRenderer::SetSharedMaterial(Material* material) {
    // Own instances removed from the slots stay recorded, and so live until OnDestroy.
    materials_.clear();
    materials_.emplace_back(material);
}

bool MeshRenderer::IsOwnInstance(const Ref<Material>& material) const {
    for (const Ref<Material>& own : ownInstances_)
        if (own == material) return true;
    return false;
}

const std::vector<Ref<Material>>& MeshRenderer::Materials() {
    for (Ref<Material>& slot : materials_) {
        // Null slots stay null, and two slots sharing one material each get a separate copy.
        if (!slot || IsOwnInstance(slot)) continue;
        Material* copy = Material::CreateCopy(*slot);
        ownInstances_.emplace_back(copy);
        slot = copy;
    }
    return materials_;
}

Material* MeshRenderer::GetMaterial() {
    const auto& materials = Materials();
    return materials.empty() ? nullptr : materials.front().Get();
}

Bounds MeshRenderer::WorldBounds() const { return WorldBounds(GetTransform().LocalToWorldMatrix()); }

Bounds MeshRenderer::WorldBounds(const Mat4& localToWorld) const {
    // Column 3 of the matrix holds the translation.
    if (!mesh_) return Bounds(Vec3(localToWorld[3]), Vec3(0.0f));
    return mesh_->LocalBounds().Transformed(localToWorld);
}

void MeshRenderer::OnEnable() { Engine::Current().GetSystem<RenderSystem>().Add(this); }

void MeshRenderer::OnDisable() { Engine::Current().GetSystem<RenderSystem>().Remove(this); }

void MeshRenderer::OnDestroy() {
    for (Ref<Material>& own : ownInstances_)
        if (own) Destroy(own.Get());
    ownInstances_.clear();
}

}  // namespace eng
