/*
 * Draws the depth of shadow casters as seen along a directional light and provides the matrix for
 * looking it up. Render makes sure the texture exists, lets Fit place the light's box around the
 * camera's view, then draws the casters between BeginPass and EndPass. Fit has to run before
 * BeginPass, which uploads its matrix, and before the culling, which relies on its light view and
 * radius. WarmUp goes through the same pass without Fit.
 */
#include "backend/ShadowMap.h"

#include <algorithm>
#include <cmath>

#include "backend/MeshCache.h"
#include "backend/ProgramLibrary.h"
#include "render/Camera.h"
#include "render/Light.h"
#include "render/MeshRenderer.h"
#include "render/RenderSystem.h"

namespace eng {

namespace {
// Whether a slot's material draws solid geometry that should cast: not transparent, not an
// outline pass.
bool CastsShadow(const Material& material, const MaterialProgram& program) {
    return material.RenderQueue() < RenderQueues::Transparent &&
           (program.kind == PassKind::Lit || program.kind == PassKind::Unlit);
}
}  // namespace

// Only names are made here; the texture gets its storage in Allocate.
ShadowMap::ShadowMap() {
    glGenFramebuffers(1, &framebuffer_);
    glGenTextures(1, &depth_);
}

ShadowMap::~ShadowMap() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &depth_);
}

void ShadowMap::Fit(const Camera& camera, const Light& light) {
    // The bounding sphere of the camera's view from the near plane to `distance`.
    const Transform& eye = camera.GetTransform();
    const float nearZ = camera.nearClipPlane;
    const float farZ = std::min(camera.farClipPlane, distance);
    // Half the view's height at depth 1; multiplying by z gives it at any other depth.
    const float halfHeight = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float halfWidth = halfHeight * camera.Aspect();
    const float midZ = (nearZ + farZ) * 0.5f;
    const Vec3 centreLocal(0.0f, 0.0f, midZ);
    float radius = 0.0f;
    // The four corners at one depth are equally far from a centre on the view axis, so one per
    // plane is enough. With half sizes 1 and 0.5, near 1 and far 7, the centre is at 4 and the
    // corners are 3.20 and 8.38 away, so the radius is 8.38. A sphere keeps its size when the
    // camera turns, and so the texels do too.
    for (float z : {nearZ, farZ})
        radius = std::max(radius, glm::length(Vec3(halfWidth * z, halfHeight * z, z) - centreLocal));
    radius_ = radius;
    const Vec3 centre = eye.Position() + eye.Rotation() * centreLocal;

    // Light space: looking along the light; the centre snapped to whole texels so the shadow
    // edges stay put while the camera moves.
    const Quat rotation = light.GetTransform().Rotation();
    // Rotation only, without the camera's position, so the texel grid used for snapping stays
    // fixed in the world.
    const Mat4 toLight = glm::inverse(TRS(Vec3(0.0f), rotation, Vec3(1.0f)));
    // The box is two radii wide: radius 8 over 2048 texels gives 0.0078125 world units each.
    texelWorldSize_ = 2.0f * radius / static_cast<float>(size);
    Vec3 snapped = Vec3(toLight * Vec4(centre, 1.0f));
    // At that texel size, 1.01 is 129.28 texels and becomes 129 texels, or 1.0078125. Depth is not
    // snapped, as moving along the light does not shift the texel pattern.
    snapped.x = std::floor(snapped.x / texelWorldSize_) * texelWorldSize_;
    snapped.y = std::floor(snapped.y / texelWorldSize_) * texelWorldSize_;
    // Steps back against the light to leave room for casters in front of the sphere. With radius 8
    // and reach 20 the origin lies 28 before the centre, so the sphere fills depths 20 to 36, and
    // 36 is the far plane below.
    const Vec3 origin = Vec3(glm::inverse(toLight) * Vec4(snapped, 1.0f)) - light.Direction() * (radius + casterReach);
    lightView_ = glm::inverse(TRS(origin, rotation, Vec3(1.0f)));
    const Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + casterReach);
    lightViewProjection_ = projection * lightView_;
    // Takes clip space from -1..1 to 0..1: the scale applies first, then the shift, so -1 becomes
    // 0 and 1 stays 1.
    const Mat4 toTexture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
    shadowMatrix_ = toTexture * lightViewProjection_;
}

void ShadowMap::Allocate() {
    // allocatedSize_ starts at 0, so the first call allocates; later calls do nothing until size
    // changes. The texture name stays the same throughout.
    if (allocatedSize_ != size) {
        glBindTexture(GL_TEXTURE_2D, depth_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Makes a shadow sampler return the result of the depth comparison, blended over
        // neighbouring texels by the linear filter. GL ES 3.0 treats a linearly filtered depth
        // texture as incomplete without it.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
        // There is no colour attachment to draw to or read from. The framebuffer object remembers
        // this, so it need not be repeated each pass.
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        allocatedSize_ = size;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

void ShadowMap::Render(const Camera& camera, const Light& light, const RenderSystem& scene, ProgramLibrary& programs,
                       MeshCache& meshes, DrawStats& stats) {
    Allocate();
    Fit(camera, light);
    BeginPass(programs);
    // Must equal the far plane set in Fit, or the culling and the projection would disagree about
    // which casters count.
    const float reach = 2.0f * radius_ + casterReach;
    const MaterialProgram& program = programs.ShadowCaster();
    for (const MeshRenderer* r : scene.Renderers()) {
        const Mesh* mesh = r->GetMesh();
        if (!mesh || mesh->SubMeshCount() == 0) continue;
        const Mat4 toWorld = r->GetTransform().LocalToWorldMatrix();
        const Bounds bounds = r->WorldBounds(toWorld);
        // The box in light space: a caster outside the light's column, or beyond it, is skipped.
        const Vec3 c = Vec3(lightView_ * Vec4(bounds.center, 1.0f));
        // The columns are the world axes in light space. Summing their absolute values times the
        // extents gives the half size of the box enclosing the turned bounds: extents of 1 turned
        // 45 degrees about the light's y give 0.707 + 0.707 = 1.414 in x.
        const glm::mat3 axes(lightView_);
        const Vec3 e = glm::abs(axes[0]) * bounds.extents.x + glm::abs(axes[1]) * bounds.extents.y +
                       glm::abs(axes[2]) * bounds.extents.z;
        // With radius 8, a box at x 9 with half size 2 reaches in to 7 and is kept; at x 11 it
        // reaches only 9 and is skipped.
        if (c.x - e.x > radius_ || c.x + e.x < -radius_ || c.y - e.y > radius_ || c.y + e.y < -radius_ ||
            c.z - e.z > reach || c.z + e.z < 0.0f)
            continue;
        const auto& materials = r->SharedMaterials();
        // The two counts may differ; materials without a submesh, and submeshes without a
        // material, are not drawn.
        const int slots = std::min(static_cast<int>(materials.size()), mesh->SubMeshCount());
        for (int slot = 0; slot < slots; ++slot) {
            const Material* material = materials[static_cast<std::size_t>(slot)].Get();
            if (!material) continue;
            if (!CastsShadow(*material, programs.For(material->GetShader()))) continue;
            program.Apply(*material);  // its dissolve amount, 0 when it has none
            glUniformMatrix4fv(program.model, 1, GL_FALSE, &toWorld[0][0]);
            const GpuMesh& gpu = meshes.Get(*mesh);
            glBindVertexArray(gpu.vertexArray);
            const SubMesh& sub = mesh->SubMeshes()[static_cast<std::size_t>(slot)];
            // With an index buffer in the vertex array, the last argument is a byte offset:
            // indexStart 300 means 1200, at 4 bytes an index.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(static_cast<std::size_t>(sub.indexStart) * sizeof(std::uint32_t)));
            stats.Add(static_cast<int>(sub.indexCount));
        }
    }
    EndPass();
}

void ShadowMap::BeginPass(const ProgramLibrary& programs) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, size, size);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // glClear obeys the depth mask and the scissor test, so both are set before it; otherwise
    // depths of the previous pass could remain.
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Thin props (a table top) cast from both faces; the slope offset keeps them off themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    // One program for every caster: software GL builds its pipeline on the first draw, and a
    // second one for dissolving casters cost the first frame ~7 ms.
    glUseProgram(programs.ShadowCaster().program->Id());
    // Uniforms go to the program in use, so this has to follow glUseProgram.
    glUniformMatrix4fv(programs.ShadowLightMatrix(), 1, GL_FALSE, &lightViewProjection_[0][0]);
}

void ShadowMap::EndPass() {
    glDisable(GL_POLYGON_OFFSET_FILL);
    // The colour mask is global state; left off, it would keep later passes from drawing any
    // colour.
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Draws with whatever light matrix is stored, the identity before the first Render. The depth it
// leaves is cleared by the next BeginPass.
void ShadowMap::WarmUp(const ProgramLibrary& programs, const GpuMesh& triangle) {
    Allocate();
    BeginPass(programs);
    const MaterialProgram& program = programs.ShadowCaster();
    const Mat4 identity(1.0f);
    glUniformMatrix4fv(program.model, 1, GL_FALSE, &identity[0][0]);
    glBindVertexArray(triangle.vertexArray);
    glDrawElements(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr);
    EndPass();
}

}  // namespace eng
