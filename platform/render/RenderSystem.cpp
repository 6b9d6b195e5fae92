/*
 * Turns the enabled renderers and particle systems into a sorted list of draws for one camera.
 * BuildDrawList makes a Frustum from the camera's matrices, drops what lies outside it, writes an
 * item per material of a mesh and one per particle system, then sorts. The items hold plain
 * pointers to renderers, meshes and materials, so the list has to be used while those still exist.
 */
#include "render/RenderSystem.h"

#include <algorithm>

#include "core/Bounds.h"
#include "render/Camera.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"

namespace eng {

namespace {

// The six planes (inside: dot(n, p) + d >= 0) of a view-projection matrix's clip volume.
struct Frustum {
    Vec4 planes[6];

    explicit Frustum(const Mat4& m) {
        // Mat4 is indexed by column first, so each row is gathered across the columns. A point is
        // inside when x, y and z lie between -w and w; x >= -w, for instance, becomes row3 + row0.
        const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes[0] = row3 + row0;
        planes[1] = row3 - row0;
        planes[2] = row3 + row1;
        planes[3] = row3 - row1;
        planes[4] = row3 + row2;
        planes[5] = row3 - row2;
    }

    bool Overlaps(const Bounds& b) const {
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            // The last term is how far the box reaches along n, so a box is rejected only when it
            // is wholly behind one plane. Just the sign counts, so the planes need no normalising.
            if (glm::dot(n, b.center) + p.w + glm::dot(glm::abs(n), b.extents) < 0.0f) return false;
        }
        return true;
    }
};

}  // namespace

void RenderSystem::BuildDrawList(const Camera& camera, std::vector<DrawItem>& out) const {
    out.clear();
    const Frustum frustum(camera.ProjectionMatrix() * camera.WorldToCameraMatrix());
    const Vec3 eye = camera.GetTransform().Position();
    const Vec3 forward = camera.GetTransform().Forward();
    std::uint32_t order = 0;

    for (const MeshRenderer* r : renderers_) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->SubMeshCount() == 0) continue;
        const Mat4 toWorld = r->GetTransform().LocalToWorldMatrix();
        const Bounds bounds = r->WorldBounds(toWorld);
        if (!frustum.Overlaps(bounds)) continue;
        const float depth = glm::dot(bounds.center - eye, forward);
        const auto& materials = r->SharedMaterials();
        for (std::size_t slot = 0; slot < materials.size(); ++slot) {
            const Material* material = materials[slot].Get();
            if (!material) continue;
            DrawItem item;
            item.renderer = r;
            item.mesh = mesh;
            // Extra materials draw the last sub-mesh again: three materials on a single sub-mesh
            // give three items with subMesh 0.
            item.subMesh = std::min(static_cast<int>(slot), mesh->SubMeshCount() - 1);
            item.material = material;
            item.localToWorld = toWorld;
            item.queue = material->RenderQueue();
            item.depth = depth;
            item.order = order++;
            out.push_back(item);
        }
    }
    for (const ParticleSystem* p : particleSystems_) {
        const Material* material = p->material.Get();
        if (!material || p->ParticleCount() == 0) continue;
        const Bounds bounds = p->WorldBounds();
        if (!frustum.Overlaps(bounds)) continue;
        DrawItem item;
        item.particles = p;
        item.material = material;
        item.localToWorld = p->GetTransform().LocalToWorldMatrix();
        item.queue = material->RenderQueue();
        item.depth = glm::dot(bounds.center - eye, forward);
        item.order = order++;
        out.push_back(item);
    }
    // order is unique within the list, so ties are settled the same way each time although
    // std::sort is not stable.
    std::sort(out.begin(), out.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.queue >= RenderQueues::Transparent && a.depth != b.depth) return a.depth > b.depth;
        return a.order < b.order;
    });
}

}  // namespace eng
