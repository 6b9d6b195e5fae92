#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Bounds.h"
#include "core/Math.h"
#include "core/Object.h"

namespace eng {

struct MeshVertex {
    Vec3 position{0.0f};
    Vec3 normal{VecUp};
    Vec2 uv{0.0f};
    Vec4 color{1.0f};
};

// Plain triangle-list geometry. Triangles wind so that cross(b - a, c - a) points out of the
// surface: clockwise as seen from outside in the engine's left-handed space.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Adds the quad a-b-c-d (in winding order) as two triangles.
    void AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d);
    // Appends `part` placed by `transform` (normals follow; a mirroring transform keeps the
    // winding outward) with its vertex colours multiplied by `tint`.
    void Append(const MeshData& part, const Mat4& transform = Mat4(1.0f), Vec4 tint = Vec4(1.0f));
    // Bounds of the vertex positions (zero-size at the origin when empty).
    Bounds ComputeBounds() const;
};

// A range of the index list drawn with one material.
struct SubMesh {
    std::uint32_t indexStart = 0;
    std::uint32_t indexCount = 0;
};

// A mesh asset: vertices shared by one or more sub-meshes, and its local bounds.
class Mesh final : public Object {
public:
    Mesh(std::string name, const MeshData& data);
    // One sub-mesh per part, in order.
    Mesh(std::string name, const std::vector<MeshData>& subMeshes);
    // A run-time mesh owned by the current engine (freed by Destroy).
    static Mesh* Create(std::string name, const MeshData& data);
    static Mesh* Create(std::string name, const std::vector<MeshData>& subMeshes);

    const std::string& GetName() const override { return name_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& Indices() const { return indices_; }
    const std::vector<SubMesh>& SubMeshes() const { return subMeshes_; }
    int SubMeshCount() const { return static_cast<int>(subMeshes_.size()); }
    const Bounds& LocalBounds() const { return bounds_; }

private:
    std::string name_;
    std::vector<MeshVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<SubMesh> subMeshes_;
    Bounds bounds_;
};

}  // namespace eng
