#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "backend/Gl.h"
#include "core/Object.h"
#include "render/Mesh.h"

namespace eng {

// A mesh's vertices and indices on the GPU.
struct GpuMesh {
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
};

// Uploads each mesh the first time it is drawn (meshes never change) and frees the buffers of
// meshes that are gone.
class MeshCache {
public:
    MeshCache() = default;
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;
    ~MeshCache();

    const GpuMesh& Get(const Mesh& mesh);
    // Frees what destroyed meshes left behind.
    void Sweep();

    // Geometry on the GPU that no mesh owns; give it back with Free.
    static GpuMesh Upload(const std::vector<MeshVertex>& vertices, const std::vector<std::uint32_t>& indices);
    static void Free(GpuMesh& gpu);

private:
    struct Entry {
        Ref<Mesh> mesh;
        GpuMesh gpu;
    };
    std::unordered_map<LifeToken*, Entry> entries_;
};

}  // namespace eng
