#pragma once
#include <vector>

#include "backend/DrawStats.h"
#include "backend/QuadVertexBuffer.h"
#include "core/Math.h"
#include "ui/Canvas.h"
#include "ui/UiSystem.h"

namespace eng {

class ShaderProgram;
class TextureCache;

// Draws the UI pass's list: images (a sprite or plain colour), text from the glyph atlas, the
// Outline effect's shifted copies behind a graphic, all times the canvas groups' alpha. Quads
// that share a texture in a row go out in one draw call.
class UiRenderer {
public:
    explicit UiRenderer(QuadIndexBuffer& quads) : buffer_(quads) {}

    // The items of canvases in `mode`, with `toClip` taking their world space to clip space.
    void Draw(const std::vector<UiDrawItem>& items, CanvasRenderMode mode, const Mat4& toClip, const ShaderProgram& program,
              TextureCache& textures, DrawStats& stats);

    // `texture` over the whole viewport, opaque: the off-screen 3D view shown under the overlay.
    // With the UI's program: software GL then builds no pipeline of its own for it.
    void DrawOpaque(GLuint texture, const ShaderProgram& program);
    // A few pixels in the viewport's corner as an image of `picture` and as text from `coverage`
    // (an R8 texture): for the driver to build the pipelines of the current state ahead.
    void WarmUp(const ShaderProgram& program, GLuint picture, GLuint coverage);

private:
    struct Batch {
        GLuint texture = 0;
        bool coverage = false;
        int firstQuad = 0;
        int quadCount = 0;
    };

    void AddImage(const UiDrawItem& item, TextureCache& textures);
    void AddText(const UiDrawItem& item, TextureCache& textures);
    void Quad(GLuint texture, bool coverage, const Mat4& toWorld, const Vec2 corners[4], const Vec2 uvs[4],
              const Rgba8 colors[4]);

    QuadVertexBuffer buffer_;
    std::vector<QuadVertex> vertices_;
    std::vector<Batch> batches_;
};

}  // namespace eng
