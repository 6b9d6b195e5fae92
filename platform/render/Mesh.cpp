/*
 * Assembles triangle lists and turns them into mesh assets. Both mesh constructors take the same
 * path: each part is appended to one combined MeshData, the growth of its index list becomes a
 * sub-mesh range, and the combined lists then move into the mesh.
 */
#include "render/Mesh.h"

#include <utility>

#include "core/Engine.h"

namespace eng {

void MeshData::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

void MeshData::AddQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    AddTriangle(a, b, c);
    AddTriangle(a, c, d);
}

void MeshData::Append(const MeshData& part, const Mat4& transform, Vec4 tint) {
    // Part indices count from zero, so they shift past the vertices already here: with 4 present,
    // index 2 becomes 6.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const glm::mat3 linear(transform);
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale; it
    // needs an invertible transform.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    vertices.reserve(vertices.size() + part.vertices.size());
    for (MeshVertex v : part.vertices) {
        v.position = Vec3(transform * Vec4(v.position, 1.0f));
        const Vec3 n = normalMatrix * v.normal;
        // A zero-length result cannot be normalised, so the original normal stays.
        v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : v.normal;
        v.color *= tint;
        vertices.push_back(v);
    }
    // A negative determinant means the transform mirrors, which reverses winding; swapping two
    // corners reverses it back.
    const bool mirrored = glm::determinant(linear) < 0.0f;
    indices.reserve(indices.size() + part.indices.size());
    // One or two leftover indices at the end are dropped.
    for (std::size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        const std::uint32_t a = base + part.indices[i], b = base + part.indices[i + 1], c = base + part.indices[i + 2];
        if (mirrored) {
            AddTriangle(a, c, b);
        } else {
            AddTriangle(a, b, c);
        }
    }
}

Bounds MeshData::ComputeBounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex keeps the origin out of boxes that do not contain it.
    Vec3 min = vertices.front().position, max = min;
    for (const MeshVertex& v : vertices) {
        min = glm::min(min, v.position);
        max = glm::max(max, v.position);
    }
    return Bounds::FromMinMax(min, max);
}

Mesh::Mesh(std::string name, const MeshData& data) : Mesh(std::move(name), std::vector<MeshData>{data}) {}

Mesh::Mesh(std::string name, const std::vector<MeshData>& subMeshes) : name_(std::move(name)) {
    MeshData all;
    for (const MeshData& part : subMeshes) {
        SubMesh range;
        // Parts of 6 and 3 indices give ranges (0, 6) and (6, 3). An empty part still gets a
        // range, so sub-mesh numbers match part numbers.
        range.indexStart = static_cast<std::uint32_t>(all.indices.size());
        all.Append(part);
        range.indexCount = static_cast<std::uint32_t>(all.indices.size()) - range.indexStart;
        subMeshes_.push_back(range);
    }
    // Must precede the move of the vertices it reads.
    bounds_ = all.ComputeBounds();
    vertices_ = std::move(all.vertices);
    indices_ = std::move(all.indices);
}

Mesh* Mesh::Create(std::string name, const MeshData& data) {
    return Engine::Current().Adopt(std::make_unique<Mesh>(std::move(name), data));
}

Mesh* Mesh::Create(std::string name, const std::vector<MeshData>& subMeshes) {
    return Engine::Current().Adopt(std::make_unique<Mesh>(std::move(name), subMeshes));
}

}  // namespace eng
