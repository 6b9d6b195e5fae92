#pragma once
#include "backend/DrawStats.h"
#include "backend/Gl.h"
#include "core/Math.h"

namespace eng {

class Camera;
class Light;
class MeshCache;
class ProgramLibrary;
class RenderSystem;

// The depth of the scene as the main directional light sees it, over a sphere around what the
// camera sees up to `distance`. The receivers sample it with percentage-closer filtering.
class ShadowMap {
public:
    int size = 2048;
    float distance = 7.0f;      // metres in front of the camera that receive the shadow
    float casterReach = 20.0f;  // how far behind that sphere casters still count

    ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;
    ~ShadowMap();

    // Makes the depth texture (again, after a change of `size`).
    void Allocate();
    // Draws every opaque renderer inside the light's box; leaves the framebuffer unbound.
    void Render(const Camera& camera, const Light& light, const RenderSystem& scene, ProgramLibrary& programs,
                MeshCache& meshes, DrawStats& stats);
    // Draws `triangle` (a mesh's vertex layout) as a caster, for the driver to build the pass's
    // pipeline before the first frame needs it.
    void WarmUp(const ProgramLibrary& programs, const struct GpuMesh& triangle);

    GLuint DepthTexture() const { return depth_; }
    // World to shadow map coordinates (x, y and depth in 0..1).
    const Mat4& ShadowMatrix() const { return shadowMatrix_; }
    float TexelSize() const { return 1.0f / static_cast<float>(size); }
    // A normal offset of about one texel against self-shadowing.
    float NormalBias() const { return texelWorldSize_ * 1.5f; }

private:
    void Fit(const Camera& camera, const Light& light);
    // Binds the map with the pass's state and program; EndPass restores what the pass changed.
    void BeginPass(const ProgramLibrary& programs);
    void EndPass();

    GLuint framebuffer_ = 0;
    GLuint depth_ = 0;
    int allocatedSize_ = 0;
    Mat4 lightViewProjection_{1.0f};
    Mat4 shadowMatrix_{1.0f};
    Mat4 lightView_{1.0f};
    float radius_ = 1.0f;
    float texelWorldSize_ = 0.01f;
};

}  // namespace eng
