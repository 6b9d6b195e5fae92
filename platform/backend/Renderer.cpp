/*
 * Draws a frame: each camera's view of the scene with lights and shadows, then the UI. Create()
 * builds the programs and fixed GL state, and WarmUp() can run the main pipelines once before the
 * first real frame. Render() draws the cameras in depth order into target_, shows that on the
 * window and puts the overlay on top. For each camera, RenderCamera() fills the shared uniform
 * block and DrawList() issues the sorted draws. The GL state is shared by all these steps, so
 * their order matters.
 */
#include "backend/Renderer.h"

#include <algorithm>
#include <cmath>

#include "core/Engine.h"
#include "core/StartupTimeline.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/ParticleSystem.h"
#include "ui/UiSystem.h"

namespace eng {

namespace {
constexpr int SweepInterval = 300;  // frames between freeing the GPU copies of destroyed assets

// Approximates sRGB decoding with a 2.2 power. Negative channels are clamped first because pow is
// undefined for them.
Vec3 ToLinear(Vec3 c) { return glm::pow(glm::max(c, Vec3(0.0f)), Vec3(2.2f)); }

// Uses the strongest channel: intensity 2 with colour (0.5, 0.25, 0.1) counts as 1.
float Brightness(const Light& light) {
    return light.intensity * std::max({light.color.r, light.color.g, light.color.b});
}
}  // namespace

// Needs a current GL context. Returns null with `error` set when a program does not build or GL
// reports errors; the partly built renderer is then destroyed.
std::unique_ptr<Renderer> Renderer::Create(const ShaderLibrary& shaders, std::string& error, RenderQuality quality) {
    std::unique_ptr<Renderer> renderer(new Renderer());
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // The GPU's name matters only for the Auto setting, and a null name is treated as hardware.
    // The choice must come before Build(), which compiles its defines into the programs.
    renderer->quality_ = ChooseQuality(quality, name ? name : "");
    if (!renderer->programs_.Build(shaders, renderer->quality_.defines, error)) return nullptr;
    StartupTimeline::Mark("shaders");
    // The size has to be set before Allocate() creates the shadow map.
    renderer->shadows_.size = renderer->quality_.shadowMapSize;
    renderer->shadows_.Allocate();
    glGenBuffers(1, &renderer->frameBuffer_);
    glBindBuffer(GL_UNIFORM_BUFFER, renderer->frameBuffer_);
    // Only reserves storage; the contents are written for each camera and the size never changes.
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameUniforms), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, renderer->frameBuffer_);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from outside
    glCullFace(GL_BACK);
    if (LogGlErrors("the renderer's start-up") > 0) {
        error = "the GL driver refused the renderer's start-up (see the GL errors above)";
        return nullptr;
    }
    StartupTimeline::Mark("renderer");
    return renderer;
}

Renderer::~Renderer() { glDeleteBuffers(1, &frameBuffer_); }

// Runs real draws through the main pipelines, because drivers may put off part of the work of
// building a program until it first draws. The draws are tiny, and the framebuffers and pass
// states follow those of Render(), since a driver may build a separate variant for each
// combination.
void Renderer::WarmUp(const ShaderLibrary& shaders, int width, int height) {
    // A small front-facing triangle in the corner of clip space, in the meshes' vertex layout.
    std::vector<MeshVertex> corner(3);
    // The corners go up and then down to the right, which is clockwise and therefore front-facing
    // under the GL_CW setting; otherwise culling would drop the triangle.
    corner[0].position = Vec3(-1.0f, -1.0f, 0.5f);
    corner[1].position = Vec3(-1.0f, -0.98f, 0.5f);
    corner[2].position = Vec3(-0.98f, -1.0f, 0.5f);
    GpuMesh triangle = MeshCache::Upload(corner, {0, 1, 2});
    shadows_.WarmUp(programs_, triangle);

    target_.Prepare(width, height, quality_.renderScale, quality_.samples);
    target_.Bind();
    glViewport(0, 0, target_.Width(), target_.Height());
    frame_ = {};
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameUniforms), &frame_);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameBuffer_);
    glActiveTexture(GL_TEXTURE0 + ShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_.DepthTexture());
    const Mat4 identity(1.0f);
    const glm::mat3 normal(1.0f);
    for (const ProgramRecipe& recipe : ProgramLibrary::Recipes()) {
        // Limits the loop to lit programs whose scene shader exists and is opaque; the others are
        // skipped.
        const Shader* shader = recipe.kind == PassKind::Lit ? shaders.Find(recipe.name) : nullptr;
        if (!shader || shader->Blend() != BlendMode::Opaque) continue;
        const MaterialProgram& p = programs_.For(shader);
        glUseProgram(p.program->Id());
        ApplyPassState(p.kind, BlendMode::Opaque);
        for (const MaterialProgram::Binding& b : p.bindings)
            if (b.type == ShaderPropertyType::Texture) {
                // These are the units Build() gave the samplers, so each one reads a valid
                // texture.
                glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + b.textureUnit));
                glBindTexture(GL_TEXTURE_2D, textures_.MaterialWhite());
            }
        glUniformMatrix4fv(p.model, 1, GL_FALSE, &identity[0][0]);
        glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
        glBindVertexArray(triangle.vertexArray);
        glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    MeshCache::Free(triangle);

    // Text samples an R8 atlas, sampled as the glyph atlases are.
    GLuint coverage = 0;
    glGenTextures(1, &coverage);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, coverage);
    const std::uint8_t full = 255;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &full);
    // The texture has no mipmaps, and the default minifying filter would need them for it to be
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // First the state of canvases in the scene: depth-tested, into the 3D view's framebuffer. The
    // second UI warm-up below repeats this without depth testing on the window, as the overlay is
    // drawn.
    ApplyPassState(PassKind::Unlit, BlendMode::Alpha);
    glDisable(GL_CULL_FACE);
    ui_.WarmUp(programs_.Ui(), textures_.White(), coverage);
    if (const GLuint view = target_.ShowOnWindow(width, height)) {
        // ShowOnWindow() set the viewport to the whole window; one pixel is enough to run the
        // pipeline.
        glViewport(0, 0, 1, 1);
        ui_.DrawOpaque(view, programs_.Ui());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    ApplyPassState(PassKind::Unlit, BlendMode::Alpha);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    ui_.WarmUp(programs_.Ui(), textures_.White(), coverage);
    glDeleteTextures(1, &coverage);
    glActiveTexture(GL_TEXTURE0 + ShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    LogGlErrors("the renderer's warm-up");
}

// Renders into the window's framebuffer in the end, whatever route the 3D view took. The
// statistics start at zero and add up over all cameras and the UI.
void Renderer::Render(int width, int height) {
    stats_ = {};
    RenderSystem& scene = Engine::Current().GetSystem<RenderSystem>();
    target_.Prepare(width, height, quality_.renderScale, quality_.samples);
    target_.Bind();
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameBuffer_);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, target_.Width(), target_.Height());
    // glClear obeys the write masks and the scissor, so those are reset first. Clearing the whole
    // target leaves black where no camera draws.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    // A copy, so that sorting leaves the scene's own list in enable order; assign reuses the
    // storage from earlier frames.
    cameras_.assign(scene.Cameras().begin(), scene.Cameras().end());
    // Insertion sort: stable (enable order breaks ties) and, unlike std::stable_sort, allocation-free.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j) std::swap(cameras_[j], cameras_[j - 1]);
    const Camera* main = Camera::Main();
    const std::vector<UiDrawItem>& ui = UiSystem::Get().DrawList();
    for (const Camera* camera : cameras_) {
        // The target's real scale is passed on, since camera rectangles are in window pixels and
        // the target may be smaller.
        RenderCamera(*camera, scene, target_.Scale());
        glFlush();  // see DrawList
        if (camera == main) {
            // Canvases in the scene: depth-tested against it, never hiding it.
            ApplyPassState(PassKind::Unlit, BlendMode::Alpha);
            glDisable(GL_CULL_FACE);
            // Uses the matrix RenderCamera() left in frame_, so it has to happen before the next
            // camera overwrites it.
            ui_.Draw(ui, CanvasRenderMode::WorldSpace, frame_.viewProjection, programs_.Ui(), textures_, stats_);
        }
    }

    // The overlay goes on the window's own framebuffer at full resolution: text stays sharp.
    if (const GLuint view = target_.ShowOnWindow(width, height)) ui_.DrawOpaque(view, programs_.Ui());
    glViewport(0, 0, width, height);
    ApplyPassState(PassKind::Unlit, BlendMode::Alpha);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Maps window pixels to clip space with the origin at the bottom left: in an 800-pixel-wide
    // window x = 0 lands at -1, 400 at 0 and 800 at 1.
    const Mat4 pixels = glm::orthoLH_NO(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    ui_.Draw(ui, CanvasRenderMode::ScreenSpaceOverlay, pixels, programs_.Ui(), textures_, stats_);
    glUseProgram(0);

    // The count is raised before the test, so the first sweep comes at frame 300 and not at the
    // first one.
    if (++frameCount_ % SweepInterval == 0) {
        meshes_.Sweep();
        textures_.Sweep();
    }
    LogGlErrors("the frame");
}

// Fills the light arrays and the light count, and returns the light that casts the shadow: the
// brightest directional one, or null if there is none. On equal brightness the first in the
// scene's list wins.
const Light* Renderer::GatherLights(const RenderSystem& scene, FrameUniforms& frame) const {
    const Light* main = nullptr;
    for (const Light* light : scene.Lights())
        if (light->type == LightType::Directional && (!main || Brightness(*light) > Brightness(*main))) main = light;
    int count = 0;
    auto add = [&](const Light& light) {
        // For a directional light xyz is the direction towards the light instead of a position; w
        // tells the shaders which: 0 directional, 1 point, 2 any other type.
        const Vec3 position = light.type == LightType::Directional ? -light.Direction() : light.GetTransform().Position();
        const float type = light.type == LightType::Directional ? 0.0f : light.type == LightType::Point ? 1.0f : 2.0f;
        frame.lightPosition[count] = Vec4(position, type);
        // Intensity is applied after the conversion, so it scales light linearly. The small
        // minimum keeps a range of zero out of the shaders.
        frame.lightColor[count] = Vec4(ToLinear(Vec3(light.color)) * light.intensity, std::max(light.range, 1e-3f));
        // The angle is the full cone, so half of it is compared: 60 degrees stores cos 30, about
        // 0.866.
        frame.lightSpot[count] = Vec4(light.Direction(), std::cos(glm::radians(light.spotAngle * 0.5f)));
        ++count;
    };
    // The main light goes first: the lit shaders give the first light the shadow.
    if (main) add(*main);
    // The rest follow in scene order until the arrays are full; the main light uses one of the
    // MaxLights places, and lights beyond that are left out.
    for (const Light* light : scene.Lights())
        if (light != main && count < MaxLights) add(*light);
    frame.shadowParams.w = static_cast<float>(count);
    return main;
}

// Draws one camera's view into its part of the target: lights and shadow map first, then the
// uniform block, the clear and the draw list.
void Renderer::RenderCamera(const Camera& camera, RenderSystem& scene, float scale) {
    // From window pixels to target pixels: at scale 0.5 a rectangle at (640, 0) of 640 x 360
    // becomes (320, 0) of 320 x 180.
    const Vec4 rect = camera.PixelRect() * scale;
    const GLint x = static_cast<GLint>(std::lround(rect.x)), y = static_cast<GLint>(std::lround(rect.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(rect.z)), h = static_cast<GLsizei>(std::lround(rect.w));
    // An empty rectangle stops here, which also protects the divisions by w and h below.
    if (w <= 0 || h <= 0) return;

    FrameUniforms& frame = frame_;
    // Cleared for each camera, so without a main light x stays 0 and no shadow settings from an
    // earlier camera remain. GatherLights() then sets w, and it must run after this line.
    frame.shadowParams = Vec4(0.0f);
    const Light* main = GatherLights(scene, frame);
    if (main) {
        shadows_.Render(camera, *main, scene, programs_, meshes_, stats_);
        target_.Bind();  // the shadow pass drew into its own
        frame.shadowMatrix = shadows_.ShadowMatrix();
        frame.shadowParams.x = 1.0f;
        frame.shadowParams.y = shadows_.TexelSize();
        frame.shadowParams.z = shadows_.NormalBias();
    }
    frame.viewProjection = camera.ProjectionMatrix() * camera.WorldToCameraMatrix();
    frame.cameraPosition = Vec4(camera.GetTransform().Position(), 1.0f);
    frame.ambient = Vec4(ToLinear(Vec3(scene.ambientLight)), 1.0f);
    // Size and its reciprocal: 640 x 360 gives (640, 360, 1/640, 1/360).
    frame.screen = Vec4(static_cast<float>(w), static_cast<float>(h), 1.0f / static_cast<float>(w), 1.0f / static_cast<float>(h));
    // Uploaded only now, because the shadow matrix and its parameters are known after the shadow
    // pass.
    glBindBuffer(GL_UNIFORM_BUFFER, frameBuffer_);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameUniforms), &frame);

    glViewport(x, y, w, h);
    // glClear ignores the viewport; the scissor confines it to this camera's rectangle, so views
    // drawn earlier beside it survive. Depth and stencil are cleared too, so a later camera draws
    // over an earlier one.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    const Vec4 background = camera.backgroundColor;
    glClearColor(background.r, background.g, background.b, background.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    // Bound even without a main light, because the lit programs' shadow sampler points at this
    // unit either way.
    glActiveTexture(GL_TEXTURE0 + ShadowTextureUnit);
    glBindTexture(GL_TEXTURE_2D, shadows_.DepthTexture());
    glActiveTexture(GL_TEXTURE0);

    scene.BuildDrawList(camera, drawList_);
    DrawList(camera);
}

// Sorts the items, then walks them once and changes GL state only where it differs from the
// previous item. The locals below mirror what is bound, so anything that changes GL state behind
// them must reset the matching one.
void Renderer::DrawList(const Camera& camera) {
    // Opaque bands: grouped by shader and material to save state changes, front to back inside a
    // material; transparent bands keep the draw list's back-to-front order.
    std::sort(drawList_.begin(), drawList_.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Farther items come first, so blending builds up from back to front. The order field
        // settles equal depths, as std::sort does not keep them in place.
        if (a.queue >= RenderQueues::Transparent) return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
        // Comparing addresses only brings equal shaders together; which group comes first has no
        // meaning.
        if (a.material->GetShader() != b.material->GetShader()) return a.material->GetShader() < b.material->GetShader();
        if (a.material != b.material) return a.material < b.material;
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });

    const Transform& eye = camera.GetTransform();
    const Vec3 cameraRight = eye.Right(), cameraUp = eye.Up();
    const MaterialProgram* program = nullptr;
    const Shader* shader = nullptr;
    const Material* material = nullptr;
    const Mesh* boundMesh = nullptr;
    for (const DrawItem& item : drawList_) {
        // Particles always draw as camera-facing quads; their material's shader picks the blend.
        const MaterialProgram& p = item.particles ? programs_.Particles() : programs_.For(item.material->GetShader());
        if (&p != program) {
            // Software GL rasterizes only what was flushed: the draws so far get drawn by its
            // threads while this one goes on (and, in the first frame, builds the next pipeline).
            if (program) glFlush();
            program = &p;
            glUseProgram(p.program->Id());
            // Uniform values belong to a program, so the material must be applied again after a
            // switch, even if the next item uses the same one.
            material = nullptr;
        }
        // The null test also covers the first item and each program switch, where the pass state
        // must be set although the shader may compare equal, for example when both are null.
        if (item.material->GetShader() != shader || !material) {
            shader = item.material->GetShader();
            ApplyPassState(p.kind, shader ? shader->Blend() : BlendMode::Opaque);
        }
        if (item.material != material) {
            material = item.material;
            p.Apply(*material, &textures_);
        }
        if (item.particles) {
            particles_.Draw(*item.particles, item.localToWorld, cameraRight, cameraUp, stats_);
            // The particle draw leaves no vertex array bound, so the next mesh has to bind its own
            // again, even if it is the one used before.
            boundMesh = nullptr;
            continue;
        }
        if (p.model >= 0) glUniformMatrix4fv(p.model, 1, GL_FALSE, &item.localToWorld[0][0]);
        if (p.normalMatrix >= 0) {
            // The inverse transpose keeps normals perpendicular to surfaces under uneven scale:
            // scaling by (2, 1, 1) gives normals (0.5, 1, 1).
            const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(item.localToWorld)));
            glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
        }
        if (item.mesh != boundMesh) {
            boundMesh = item.mesh;
            glBindVertexArray(meshes_.Get(*item.mesh).vertexArray);
        }
        const SubMesh& sub = item.mesh->SubMeshes()[static_cast<std::size_t>(item.subMesh)];
        // GL takes the start as a byte offset into the bound index buffer: index 36 of four bytes
        // each is offset 144.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(sub.indexStart) * sizeof(std::uint32_t)));
        stats_.Add(static_cast<int>(sub.indexCount));
    }
    glBindVertexArray(0);
}

// Sets depth, colour mask, stencil test, culling and blending in full for each kind, so the result
// does not depend on the previous pass. Mask and outline passes ignore the shader's blend mode.
// The scissor test is left alone, and UI callers turn off culling or depth testing afterwards.
void Renderer::ApplyPassState(PassKind kind, BlendMode blend) {
    glEnable(GL_DEPTH_TEST);
    // Accepts equal depth, so a second pass over the same surface is not rejected by the depth the
    // first one wrote.
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_STENCIL_TEST);
    if (kind == PassKind::Particles) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
    switch (kind) {
        case PassKind::Mask:
            // Marks the object's visible pixels so the outline passes draw only around them.
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glDisable(GL_BLEND);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            // Writes 1 only where the depth test passes; hidden parts keep their old stencil
            // value.
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            return;
        case PassKind::Outline:
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glEnable(GL_STENCIL_TEST);
            // Draws only where no mask left a 1, so the outline stays outside the marked pixels.
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
            return;
        default: break;
    }
    switch (blend) {
        case BlendMode::Opaque:
            if (kind != PassKind::Particles) {
                glDepthMask(GL_TRUE);
                glDisable(GL_BLEND);
                break;
            }
            [[fallthrough]];  // soft particles always blend
        case BlendMode::Alpha:
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target's coverage stays right: source alpha
            // 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glDepthMask(GL_FALSE);
            glEnable(GL_BLEND);
            // Adds colour weighted by source alpha and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

}  // namespace eng
