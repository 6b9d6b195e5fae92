/*
 * Keeps one set of GL buffers per mesh, keyed by the mesh's life token. Get uploads on a miss, and
 * Sweep later drops the entries whose mesh reference has become empty. Every path here makes GL
 * calls, the destructor included, so the context must still be current when the cache is
 * destroyed.
 */
#include "backend/MeshCache.h"

#include <cstddef>

namespace eng {

MeshCache::~MeshCache() {
    for (auto& [token, entry] : entries_) Free(entry.gpu);
}

const GpuMesh& MeshCache::Get(const Mesh& mesh) {
    auto it = entries_.find(mesh.Token());
    if (it != entries_.end()) return it->second.gpu;

    Entry entry;
    entry.mesh = const_cast<Mesh*>(&mesh);
    entry.gpu = Upload(mesh.Vertices(), mesh.Indices());
    // Rehashing an unordered_map does not move its elements, so the returned reference holds until
    // Sweep erases the entry.
    return entries_.emplace(mesh.Token(), std::move(entry)).first->second.gpu;
}

GpuMesh MeshCache::Upload(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices) {
    GpuMesh gpu;
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertexBuffer);
    glGenBuffers(1, &gpu.indexBuffer);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    // The bound vertex array records this index buffer, so drawing later needs only the vertex
    // array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    static constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attribute = [](GLuint location, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attribute(0, 3, offsetof(MeshVertex, position));
    attribute(1, 3, offsetof(MeshVertex, normal));
    attribute(2, 2, offsetof(MeshVertex, uv));
    attribute(3, 4, offsetof(MeshVertex, color));
    // Unbinding keeps later index buffer bindings from changing this mesh's vertex array.
    glBindVertexArray(0);
    return gpu;
}

void MeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh) {
            ++it;
            continue;
        }
        Free(it->second.gpu);
        it = entries_.erase(it);
    }
}

void MeshCache::Free(GpuMesh& gpu) {
    glDeleteVertexArrays(1, &gpu.vertexArray);
    glDeleteBuffers(1, &gpu.vertexBuffer);
    glDeleteBuffers(1, &gpu.indexBuffer);
}

}  // namespace eng
