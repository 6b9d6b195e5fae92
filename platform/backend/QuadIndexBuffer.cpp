/*
 * Keeps one index buffer that grows on demand and holds the same pattern for each quad, so batches
 * of any size can use its front part.
 */
#include "backend/QuadIndexBuffer.h"

#include <cstdint>
#include <vector>

namespace eng {

QuadIndexBuffer::QuadIndexBuffer() { glGenBuffers(1, &buffer_); }

QuadIndexBuffer::~QuadIndexBuffer() { glDeleteBuffers(1, &buffer_); }

void QuadIndexBuffer::Bind(int quads) {
    // Needed even when the capacity suffices: the vertex array records this binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    if (quads <= capacity_) return;
    // From empty, 300 quads give a capacity of 512, or 3072 indices.
    int capacity = capacity_ > 0 ? capacity_ : 256;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(static_cast<std::size_t>(capacity) * 6);
    // Quad 1 becomes 4, 5, 6, 4, 6, 7.
    for (std::uint32_t q = 0; q < static_cast<std::uint32_t>(capacity); ++q)
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(q * 4 + corner);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    capacity_ = capacity;
}

}  // namespace eng
