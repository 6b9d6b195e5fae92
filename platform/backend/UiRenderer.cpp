/*
 * Turns UI items into one array of quad vertices and a list of batches, then draws the batches in
 * item order. Draw filters the items, AddImage and AddText work out corners, texture coordinates
 * and colours, and Quad appends the result to the last batch or opens a new one. The vertex array
 * is scratch space that Draw, WarmUp and DrawOpaque each clear and refill. None of them sets
 * blending, depth test or viewport: they draw with the state the caller left.
 */
#include "backend/UiRenderer.h"

#include <cstddef>

#include "backend/ShaderProgram.h"
#include "backend/TextureCache.h"
#include "core/GameObject.h"
#include "ui/Image.h"
#include "ui/Outline.h"
#include "ui/Text.h"

namespace eng {

namespace {
Rgba8 Scaled(Rgba8 c, Vec4 factor) { return ToRgba8(ToColor(c) * factor); }

// The Outline effect's four diagonal shifts, or null when the graphic has none switched on.
const Outline* OutlineOf(const UiDrawItem& item) {
    const Outline* outline = item.graphic->GetGameObject().GetComponent<Outline>();
    return outline && outline->IsEnabled() ? outline : nullptr;
}

// Multiplied by the absolute effect distance, so its signs don't matter: (2, -3) gives (2, 3), (2,
// -3), (-2, 3) and (-2, -3).
const Vec2 Diagonals[4] = {{1.0f, 1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {-1.0f, -1.0f}};
}  // namespace

void UiRenderer::Quad(GLuint texture, bool coverage, const Mat4& toWorld, const Vec2 corners[4], const Vec2 uvs[4],
                      const Rgba8 colors[4]) {
    const int quadIndex = static_cast<int>(vertices_.size() / 4);
    // Only the last batch is tried, because joining an earlier one would change the drawing order.
    // Quads with textures A, A, B, A give three batches, starting at quads 0, 2 and 3.
    if (batches_.empty() || batches_.back().texture != texture || batches_.back().coverage != coverage)
        batches_.push_back({texture, coverage, quadIndex, 0});
    ++batches_.back().quadCount;
    // Corners go to world space here rather than in the shader, so items with different matrices
    // can share a draw call.
    for (int i = 0; i < 4; ++i) vertices_.push_back({Vec3(toWorld * Vec4(corners[i], 0.0f, 1.0f)), uvs[i], colors[i]});
}

void UiRenderer::AddImage(const UiDrawItem& item, TextureCache& textures) {
    const auto& image = static_cast<const Image&>(*item.graphic);
    const UiRect r = image.DrawRect();
    const UiRect uv = image.UvRect();
    const Sprite* sprite = image.sprite.Get();
    // Without a sprite the white texture leaves just the vertex colour, which makes a plain
    // rectangle.
    const GLuint texture = sprite ? textures.Get(*sprite) : textures.White();
    // Texture rows run top to bottom, the rectangle's v up.
    const Vec2 uvs[4] = {{uv.x, 1.0f - uv.y},
                         {uv.x, 1.0f - (uv.y + uv.height)},
                         {uv.x + uv.width, 1.0f - (uv.y + uv.height)},
                         {uv.x + uv.width, 1.0f - uv.y}};
    auto emit = [&](Vec2 shift, Vec4 color) {
        // Same corner order as uvs: from (x, y) up the left side, then down the right. With uv.y
        // 0.25 and height 0.5, the first corner samples v 0.75 and the second 0.25.
        const Vec2 corners[4] = {Vec2(r.x, r.y) + shift, Vec2(r.x, r.y + r.height) + shift,
                                 Vec2(r.x + r.width, r.y + r.height) + shift, Vec2(r.x + r.width, r.y) + shift};
        const Rgba8 c = ToRgba8(color);
        const Rgba8 colors[4] = {c, c, c, c};
        Quad(texture, false, item.localToWorld, corners, uvs, colors);
    };
    const Vec4 color = image.Color() * image.Tint() * Vec4(1.0f, 1.0f, 1.0f, item.alpha);
    // The copies go out before the image so that it is drawn over them. Their alpha is scaled by
    // the image's own, so the outline fades with it: 0.5 on the effect and 0.5 on the image give
    // 0.25.
    if (const Outline* outline = OutlineOf(item))
        for (Vec2 d : Diagonals)
            emit(d * glm::abs(outline->effectDistance), outline->effectColor * Vec4(1.0f, 1.0f, 1.0f, color.a));
    emit(Vec2(0.0f), color);
}

void UiRenderer::AddText(const UiDrawItem& item, TextureCache& textures) {
    auto& text = static_cast<Text&>(*item.graphic);
    // Taken before the font's texture, so that if the layout changes the atlas, the Get below
    // uploads the change.
    const TextGeometry& geometry = text.TextInfo();
    const GLuint texture = textures.Get(text.ResolvedFont());
    const Vec4 factor = text.Tint() * Vec4(1.0f, 1.0f, 1.0f, item.alpha);
    const Outline* outline = OutlineOf(item);
    for (const TextMesh& mesh : geometry.meshes) {
        auto emit = [&](Vec2 shift, const Vec4* flat) {
            for (int q = 0; q < mesh.QuadCount(); ++q) {
                const std::size_t v = static_cast<std::size_t>(q) * 4;
                Vec2 corners[4];
                Vec2 uvs[4];
                Rgba8 colors[4];
                for (std::size_t i = 0; i < 4; ++i) {
                    corners[i] = Vec2(mesh.vertices[v + i]) + shift;
                    uvs[i] = mesh.uvs[v + i];
                    const Rgba8 own = Scaled(mesh.colors[v + i], factor);
                    // An outline copy swaps the glyph's colour for the flat one but keeps its
                    // final alpha: 51 of 255 is 0.2, so an effect alpha of 0.5 becomes 0.1.
                    colors[i] = flat ? ToRgba8(*flat * Vec4(1.0f, 1.0f, 1.0f, own.a / 255.0f)) : own;
                }
                Quad(texture, true, item.localToWorld, corners, uvs, colors);
            }
        };
        // All shifted copies of the mesh come before its real glyphs; done letter by letter, one
        // letter's outline would cover its neighbour.
        if (outline)
            for (Vec2 d : Diagonals) emit(d * glm::abs(outline->effectDistance), &outline->effectColor);
        emit(Vec2(0.0f), nullptr);
    }
}

void UiRenderer::Draw(const std::vector<UiDrawItem>& items, CanvasRenderMode mode, const Mat4& toClip,
                      const ShaderProgram& program, TextureCache& textures, DrawStats& stats) {
    vertices_.clear();
    batches_.clear();
    for (const UiDrawItem& item : items) {
        if (!item.canvas || item.canvas->renderMode != mode || item.alpha <= 0.0f) continue;
        // The type found here is what makes the static_cast in AddText and AddImage valid.
        // Graphics of other types are skipped.
        if (dynamic_cast<const Text*>(item.graphic)) {
            AddText(item, textures);
        } else if (dynamic_cast<const Image*>(item.graphic)) {
            AddImage(item, textures);
        }
    }
    if (batches_.empty()) return;

    glUseProgram(program.Id());
    glUniformMatrix4fv(program.Uniform("uUiMatrix"), 1, GL_FALSE, &toClip[0][0]);
    glUniform1f(program.Uniform("uOpaque"), 0.0f);
    const GLint coverage = program.Uniform("uCoverage");
    // The draws below bind no vertex array of their own, so they depend on the one Upload leaves
    // bound.
    buffer_.Upload(vertices_);
    glActiveTexture(GL_TEXTURE0);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glUniform1f(coverage, b.coverage ? 1.0f : 0.0f);
        // Six indices a quad, and the start is given in bytes: a batch from quad 3 begins at 3 * 6
        // * 4 = 72.
        glDrawElements(GL_TRIANGLES, b.quadCount * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
        stats.Add(b.quadCount * 6);
    }
    glBindVertexArray(0);
}

void UiRenderer::WarmUp(const ShaderProgram& program, GLuint picture, GLuint coverage) {
    const Rgba8 white{255, 255, 255, 255};
    vertices_.clear();
    for (int i = 0; i < 4; ++i) {
        // Walks the corners in Quad's order, giving a square 0.01 wide in clip space, about 6
        // pixels across a 1280 pixel viewport.
        const Vec3 corner(i == 2 || i == 3 ? -0.99f : -1.0f, i == 1 || i == 2 ? -0.99f : -1.0f, 0.0f);
        vertices_.push_back({corner, Vec2(0.0f), white});
    }
    const Mat4 identity(1.0f);
    glUseProgram(program.Id());
    glUniformMatrix4fv(program.Uniform("uUiMatrix"), 1, GL_FALSE, &identity[0][0]);
    glUniform1f(program.Uniform("uOpaque"), 0.0f);
    buffer_.Upload(vertices_);
    glActiveTexture(GL_TEXTURE0);
    // Both draws use the same quad; only the texture and the coverage switch differ, as between an
    // image batch and a text batch.
    for (const GLuint texture : {picture, coverage}) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glUniform1f(program.Uniform("uCoverage"), texture == coverage ? 1.0f : 0.0f);
        glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiRenderer::DrawOpaque(GLuint texture, const ShaderProgram& program) {
    // One triangle over the viewport in clip space (the second of the quad has no area), its
    // texture coordinates 0..1 across the viewport.
    const Rgba8 white{255, 255, 255, 255};
    vertices_.clear();
    vertices_.push_back({Vec3(-1.0f, -1.0f, 0.0f), Vec2(0.0f, 0.0f), white});
    // Halfway from -1 to 3 is the viewport's edge at 1, where the coordinate is halfway from 0 to
    // 2, so exactly 1.
    vertices_.push_back({Vec3(3.0f, -1.0f, 0.0f), Vec2(2.0f, 0.0f), white});
    vertices_.push_back({Vec3(-1.0f, 3.0f, 0.0f), Vec2(0.0f, 2.0f), white});
    vertices_.push_back(vertices_.back());
    const Mat4 identity(1.0f);
    glUseProgram(program.Id());
    glUniformMatrix4fv(program.Uniform("uUiMatrix"), 1, GL_FALSE, &identity[0][0]);
    glUniform1f(program.Uniform("uCoverage"), 0.0f);
    // Uniforms keep their value in the program, so Draw and WarmUp set this back to 0 themselves.
    glUniform1f(program.Uniform("uOpaque"), 1.0f);
    buffer_.Upload(vertices_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    // Leaves the texture unbound, so it isn't still set up for sampling when something renders
    // into it again.
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace eng
