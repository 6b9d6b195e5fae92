#include "backend/ParticleBatch.h"

#include <cstddef>

#include "render/ParticleSystem.h"

namespace eng {

ParticleBatch::ParticleBatch(QuadIndexBuffer& quads) : quads_(quads) {
    glGenVertexArrays(1, &vertexArray_);
    glGenBuffers(1, &vertexBuffer_);
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
    quads_.Bind(1);
    glBindVertexArray(0);
}

ParticleBatch::~ParticleBatch() {
    glDeleteVertexArrays(1, &vertexArray_);
    glDeleteBuffers(1, &vertexBuffer_);
}

void ParticleBatch::Draw(const ParticleSystem& system, const Mat4& localToWorld, Vec3 cameraRight, Vec3 cameraUp,
                         DrawStats& stats) {
    const auto& particles = system.Particles();
    if (particles.empty()) return;
    const bool local = system.simulationSpace == ParticleSpace::Local;
    // Sizes are diameters in world units; a local system also scales them with its object.
    const float scale = local ? glm::length(Vec3(localToWorld[0])) : 1.0f;
    vertices_.clear();
    for (const Particle& p : particles) {
        const Vec3 centre = local ? Vec3(localToWorld * Vec4(p.position, 1.0f)) : p.position;
        const float half = p.size * scale * 0.5f;
        const Vec3 right = cameraRight * half, up = cameraUp * half;
        const Rgba8 color = ToRgba8(p.color);
        vertices_.push_back({centre - right - up, {0.0f, 0.0f}, color});
        vertices_.push_back({centre - right + up, {0.0f, 1.0f}, color});
        vertices_.push_back({centre + right + up, {1.0f, 1.0f}, color});
        vertices_.push_back({centre + right - up, {1.0f, 0.0f}, color});
    }
    glBindVertexArray(vertexArray_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    const std::size_t bytes = vertices_.size() * sizeof(Vertex);
    if (bytes > bufferBytes_) {
        bufferBytes_ = bytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bufferBytes_), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices_.data());
    const int quadCount = static_cast<int>(particles.size());
    quads_.Bind(quadCount);
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_INT, nullptr);
    stats.Add(quadCount * 6);
    glBindVertexArray(0);
}

}  // namespace eng
