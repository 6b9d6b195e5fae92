#pragma once
#include <vector>

#include "backend/Gl.h"
#include "backend/QuadIndexBuffer.h"
#include "core/Math.h"
#include "text/TextGeometry.h"

namespace eng {

struct QuadVertex {
    Vec3 position;
    Vec2 uv;
    Rgba8 color;
};

// Quads made on the CPU every frame (particles, UI), four vertices each. The GPU buffer only
// grows, so a steady frame reallocates nothing.
class QuadVertexBuffer {
public:
    explicit QuadVertexBuffer(QuadIndexBuffer& indices);
    QuadVertexBuffer(const QuadVertexBuffer&) = delete;
    QuadVertexBuffer& operator=(const QuadVertexBuffer&) = delete;
    ~QuadVertexBuffer();

    // Uploads the vertices and leaves their vertex array bound, with indices for every quad.
    void Upload(const std::vector<QuadVertex>& vertices);

private:
    QuadIndexBuffer& indices_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t bufferBytes_ = 0;
};

}  // namespace eng
