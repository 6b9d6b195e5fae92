#pragma once
#include <vector>

#include "backend/DrawStats.h"
#include "backend/Gl.h"
#include "backend/QuadIndexBuffer.h"
#include "core/Math.h"
#include "text/TextGeometry.h"

namespace eng {

class ParticleSystem;

// Turns a particle system's particles into camera-facing quads and draws them. The vertex
// storage is kept between frames, so a steady frame allocates nothing.
class ParticleBatch {
public:
    explicit ParticleBatch(QuadIndexBuffer& quads);
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;
    ~ParticleBatch();

    // With the particles program and its material already applied.
    void Draw(const ParticleSystem& system, const Mat4& localToWorld, Vec3 cameraRight, Vec3 cameraUp, DrawStats& stats);

private:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
        Rgba8 color;
    };

    QuadIndexBuffer& quads_;
    std::vector<Vertex> vertices_;
    GLuint vertexArray_ = 0;
    GLuint vertexBuffer_ = 0;
    std::size_t bufferBytes_ = 0;
};

}  // namespace eng
