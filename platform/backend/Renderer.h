#pragma once
#include <memory>
#include <string>
#include <vector>

#include "backend/DrawStats.h"
#include "backend/Gl.h"
#include "backend/MeshCache.h"
#include "backend/ParticleBatch.h"
#include "backend/ProgramLibrary.h"
#include "backend/QuadIndexBuffer.h"
#include "backend/RenderQuality.h"
#include "backend/RenderTarget.h"
#include "backend/ShadowMap.h"
#include "backend/TextureCache.h"
#include "backend/UiRenderer.h"
#include "render/RenderSystem.h"

namespace eng {

class Camera;
class Light;

// The forward renderer: for each camera (by depth) the shadow of the main directional light,
// then the draw list (opaque grouped by program and material and front to back within a material,
// the outline mask before the outline passes, transparent back to front, particles), world-space
// UI, and finally the overlay canvases over everything. Needs a current GL ES 3.0 context.
class Renderer {
public:
    static constexpr int MaxLights = 8;
    static constexpr GLint ShadowTextureUnit = 1;
    static constexpr GLint FirstMaterialTextureUnit = 2;

    // Null, with `error` naming the cause, when the shaders do not build. The quality tier is
    // chosen for the GPU unless one is asked for. Reads no engine state but `shaders`, so the
    // first scene may build on another thread meanwhile.
    static std::unique_ptr<Renderer> Create(const ShaderLibrary& shaders, std::string& error,
                                            RenderQuality quality = RenderQuality::Auto);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws a few pixels with each pass every frame has (shadow casters, opaque lit surfaces of
    // `shaders`, the UI in the scene and over it, the view shown on the window) for a window of
    // `width` x `height`, so the driver builds their pipelines now: software GL builds each on
    // its first draw, and this can run while the first scene builds on another thread. Reads no
    // engine state; what it draws, the first frame clears or covers.
    void WarmUp(const ShaderLibrary& shaders, int width, int height);
    // Draws the current engine's scene and UI into the bound framebuffer of `width` x `height`.
    void Render(int width, int height);
    const DrawStats& LastFrame() const { return stats_; }
    const QualitySettings& Quality() const { return quality_; }
    // Samples per pixel of the 3D view as drawn (0 without multisampling).
    int Samples() const { return target_.Samples(); }

private:
    // Mirrors the Frame block of frame.glsl (std140: only vec4 and mat4 members).
    struct FrameUniforms {
        Mat4 viewProjection{1.0f};
        Mat4 shadowMatrix{1.0f};
        Vec4 cameraPosition{0.0f};
        Vec4 ambient{0.0f};
        Vec4 screen{0.0f};
        Vec4 shadowParams{0.0f};
        Vec4 lightPosition[MaxLights];
        Vec4 lightColor[MaxLights];
        Vec4 lightSpot[MaxLights];
    };

    Renderer() : particles_(quads_), ui_(quads_) {}
    void RenderCamera(const Camera& camera, RenderSystem& scene, float scale);
    const Light* GatherLights(const RenderSystem& scene, FrameUniforms& frame) const;
    void DrawList(const Camera& camera);
    void ApplyPassState(PassKind kind, BlendMode blend);

    ProgramLibrary programs_;
    MeshCache meshes_;
    TextureCache textures_;
    QuadIndexBuffer quads_;
    ShadowMap shadows_;
    ParticleBatch particles_;
    UiRenderer ui_;
    QualitySettings quality_;
    RenderTarget target_;
    GLuint frameBuffer_ = 0;  // the uniform buffer of FrameUniforms
    FrameUniforms frame_;
    std::vector<DrawItem> drawList_;
    std::vector<Camera*> cameras_;
    DrawStats stats_;
    int frameCount_ = 0;
};

}  // namespace eng
