/*
 * Expands each particle into four coloured vertices on the CPU, uploads them together and draws
 * them with one indexed call. The camera's right and up vectors span the quads, so they face the
 * view. Nothing here sorts particles or sets blending; that state comes from the caller.
 */
#include "backend/ParticleBatch.h"

#include "render/ParticleSystem.h"

namespace eng {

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
        // Half the diameter: size 2 on a local system scaled by 3 reaches 3 units each way.
        const float half = p.size * scale * 0.5f;
        const Vec3 right = cameraRight * half, up = cameraUp * half;
        const Rgba8 color = ToRgba8(p.color);
        // The corners run round the quad, as the shared 0-1-2, 0-2-3 indices expect.
        vertices_.push_back({centre - right - up, {0.0f, 0.0f}, color});
        vertices_.push_back({centre - right + up, {0.0f, 1.0f}, color});
        vertices_.push_back({centre + right + up, {1.0f, 1.0f}, color});
        vertices_.push_back({centre + right - up, {1.0f, 0.0f}, color});
    }
    buffer_.Upload(vertices_);
    const int quadCount = static_cast<int>(particles.size());
    glDrawElements(GL_TRIANGLES, quadCount * 6, GL_UNSIGNED_INT, nullptr);
    stats.Add(quadCount * 6);
    glBindVertexArray(0);
}

}  // namespace eng
