#pragma once
#include "backend/Gl.h"

namespace eng {

// Where the 3D view is drawn: the window's framebuffer, or an off-screen one when the view is
// multisampled or drawn at a lower resolution. ShowOnWindow() then resolves it into a texture (a
// multisampled blit must not change format or size) for the caller to draw over the window's
// framebuffer, filtered up to its size. A draw, not a blit: software GL builds its blit shaders
// on first use, which cost the first frame ~50 ms.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // For a window of `width` x `height`; storage is remade only when the size changes. Samples
    // beyond what the driver offers are lowered to its maximum.
    void Prepare(int width, int height, float scale, int samples);
    void Bind() const;
    // The texture holding the view, with the window's framebuffer bound over all of it (no depth,
    // stencil, blending, culling or scissor) to draw it there; 0 when the view is drawn there already.
    GLuint ShowOnWindow(int windowWidth, int windowHeight);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Scale() const { return scale_; }
    int Samples() const { return samples_; }

private:
    void Release();
    bool OffScreen() const { return framebuffer_ != 0; }

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;  // color_ a texture unless multisampled
    GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;  // multisampled only: a texture
    int width_ = 0, height_ = 0, samples_ = 0;
    float scale_ = 1.0f;
};

}  // namespace eng
