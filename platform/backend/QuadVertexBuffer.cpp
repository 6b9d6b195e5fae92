/*
 * Owns a vertex array and a streaming vertex buffer for quads rebuilt on the CPU. The constructor
 * records the attribute layout once; Upload() then replaces the contents and leaves everything
 * bound for the caller's draw call. The index buffer is only referenced, so it must outlive this
 * object.
 */
#include "backend/QuadVertexBuffer.h"

#include <cstddef>

namespace eng {

QuadVertexBuffer::QuadVertexBuffer(QuadIndexBuffer& indices) : indices_(indices) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalized, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(QuadVertex, color)));
    indices_.Bind(1);
    glBindVertexArray(0);
}

QuadVertexBuffer::~QuadVertexBuffer() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
}

void QuadVertexBuffer::Upload(const std::vector<QuadVertex>& vertices) {
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = vertices.size() * sizeof(QuadVertex);
    // Growing reserves twice the need: 1000 bytes allocate 2000, and a later upload of 1800 fits
    // without reallocating.
    if (bytes > bufferBytes_) {
        bufferBytes_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    // The vertex array is still bound here, so it picks up the indices: 12 vertices ask for 3
    // quads.
    indices_.Bind(static_cast<int>(vertices.size() / 4));
}

}  // namespace eng
