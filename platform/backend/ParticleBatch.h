#pragma once
#include <vector>

#include "backend/DrawStats.h"
#include "backend/QuadVertexBuffer.h"
#include "core/Math.h"

namespace eng {

class ParticleSystem;

// Turns a particle system's particles into camera-facing quads and draws them. The vertex
// storage is kept between frames, so a steady frame allocates nothing.
class ParticleBatch {
public:
    explicit ParticleBatch(QuadIndexBuffer& quads) : buffer_(quads) {}

    // With the particles program and its material already applied.
    void Draw(const ParticleSystem& system, const Mat4& localToWorld, Vec3 cameraRight, Vec3 cameraUp, DrawStats& stats);

private:
    QuadVertexBuffer buffer_;
    std::vector<QuadVertex> vertices_;
};

}  // namespace eng
