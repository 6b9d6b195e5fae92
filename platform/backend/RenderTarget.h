#pragma once
#include "backend/Gl.h"

namespace eng {

// Where the 3D view is drawn: the window's framebuffer, or an off-screen one when the view is
// multisampled or drawn at a lower resolution. Present() then resolves it (through a plain
// framebuffer of the same format: a multisampled blit must not convert) or scales it up into
// the window's framebuffer, which stays bound for the overlay UI.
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
    void Present(int windowWidth, int windowHeight);

    int Width() const { return width_; }
    int Height() const { return height_; }
    float Scale() const { return scale_; }
    int Samples() const { return samples_; }

private:
    void Release();
    bool OffScreen() const { return framebuffer_ != 0; }

    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    GLuint resolveFramebuffer_ = 0, resolveColor_ = 0;  // multisampled only
    int width_ = 0, height_ = 0, samples_ = 0;
    float scale_ = 1.0f;
};

}  // namespace eng
