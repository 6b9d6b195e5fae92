#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/Engine.h"
#include "core/Math.h"

namespace eng {

class Camera;
class Light;
class Material;
class Mesh;
class MeshRenderer;
class ParticleSystem;

// One draw of a mesh sub-mesh or of a particle system with one material.
struct DrawItem {
    const MeshRenderer* renderer = nullptr;  // set for meshes
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const ParticleSystem* particles = nullptr;  // set for particle systems
    const Material* material = nullptr;
    Mat4 localToWorld{1.0f};
    int queue = 0;
    float depth = 0.0f;  // distance of the bounds' centre along the camera's forward
    std::uint32_t order = 0;
};

// What the scene shows: the enabled renderers, particle systems, cameras and lights (each in the
// order they were enabled), and the draw list of a camera that a graphics backend executes.
class RenderSystem : public EngineSystem {
public:
    // Light that reaches every lit surface from all around, as an authored colour.
    Vec4 ambientLight{0.2f, 0.2f, 0.22f, 1.0f};

    const std::vector<MeshRenderer*>& Renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particleSystems_; }
    const std::vector<Camera*>& Cameras() const { return cameras_; }
    const std::vector<Light*>& Lights() const { return lights_; }

    // The draws the camera sees, in drawing order: by render queue; within a queue opaque draws
    // keep scene order and transparent ones (queue >= Transparent) go back to front. Renderers
    // outside the view, without mesh or with a missing material are left out. Reuses `out`.
    void BuildDrawList(const Camera& camera, std::vector<DrawItem>& out) const;

    // Seeds for particle systems that have none of their own: the same scene gives the same
    // particles on every run.
    std::uint32_t NextParticleSeed() { return ++particleSeeds_ * 2654435761u; }

    void Add(MeshRenderer* r) { renderers_.push_back(r); }
    void Remove(MeshRenderer* r) { Erase(renderers_, r); }
    void Add(ParticleSystem* p) { particleSystems_.push_back(p); }
    void Remove(ParticleSystem* p) { Erase(particleSystems_, p); }
    void Add(Camera* c) { cameras_.push_back(c); }
    void Remove(Camera* c) { Erase(cameras_, c); }
    void Add(Light* l) { lights_.push_back(l); }
    void Remove(Light* l) { Erase(lights_, l); }

private:
    template <class T>
    static void Erase(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }

    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particleSystems_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::uint32_t particleSeeds_ = 0;
};

}  // namespace eng
