#include "backend/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
GLuint Renderbuffer(GLenum format, int samples, int width, int height) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return id;
}
}  // namespace

RenderTarget::~RenderTarget() { Release(); }

void RenderTarget::Release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteFramebuffers(1, &resolveFramebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteRenderbuffers(1, &resolveColor_);
    framebuffer_ = resolveFramebuffer_ = color_ = depth_ = resolveColor_ = 0;
}

void RenderTarget::Prepare(int width, int height, float scale, int samples) {
    GLint maxSamples = 0;
    if (samples > 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    scale = samples > 0 ? 1.0f : std::clamp(scale, 0.25f, 1.0f);  // a resolve cannot scale
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const bool offScreen = samples > 0 || w != width || h != height;
    if (w == width_ && h == height_ && samples == samples_ && offScreen == OffScreen()) return;
    Release();
    width_ = w;
    height_ = h;
    samples_ = samples;
    scale_ = static_cast<float>(w) / static_cast<float>(std::max(width, 1));
    if (!offScreen) return;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    color_ = Renderbuffer(GL_RGBA8, samples, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    depth_ = Renderbuffer(GL_DEPTH24_STENCIL8, samples, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        resolveColor_ = Renderbuffer(GL_RGBA8, 0, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolveColor_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void RenderTarget::Present(int windowWidth, int windowHeight) {
    if (!OffScreen()) return;
    GLuint source = framebuffer_;
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        source = resolveFramebuffer_;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT,
                      width_ == windowWidth && height_ == windowHeight ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace eng
