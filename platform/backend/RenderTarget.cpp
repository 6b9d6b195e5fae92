/*
 * Decides whether the 3D view needs its own framebuffer, creates its storage and hands the
 * finished picture back as a texture. Prepare() comes first in a frame, then Bind() and the
 * drawing, then ShowOnWindow(). When the view is neither scaled nor multisampled no GL objects
 * exist, framebuffer_ stays 0 and Bind() selects the window itself. The sample count also tells
 * whether color_ is a renderbuffer or a texture, so the two must change together.
 */
#include "backend/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// A sample count of 0 gives ordinary single-sampled storage, so both kinds of target share this
// path.
GLuint Renderbuffer(GLenum format, int samples, int width, int height) {
    GLuint id = 0;
    glGenRenderbuffers(1, &id);
    glBindRenderbuffer(GL_RENDERBUFFER, id);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    return id;
}

GLuint ColorTexture(int width, int height) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    // There is only one mip level, and linear filtering smooths the view when it is stretched over
    // the window.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return id;
}
}  // namespace

RenderTarget::~RenderTarget() { Release(); }

// GL ignores the name 0 when deleting, so this also works on a target that has nothing allocated.
// Zeroing the names makes OffScreen() false again.
void RenderTarget::Release() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteFramebuffers(1, &resolveFramebuffer_);
    if (samples_ > 0) {
        glDeleteRenderbuffers(1, &color_);
    } else {
        glDeleteTextures(1, &color_);
    }
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &resolveColor_);
    framebuffer_ = resolveFramebuffer_ = color_ = depth_ = resolveColor_ = 0;
}

void RenderTarget::Prepare(int width, int height, float scale, int samples) {
    GLint maxSamples = 0;
    if (samples > 0) glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // With no samples requested maxSamples is still 0, so the result is 0 without asking the
    // driver.
    samples = std::clamp(samples, 0, static_cast<int>(maxSamples));
    scale = samples > 0 ? 1.0f : std::clamp(scale, 0.25f, 1.0f);  // a resolve cannot scale
    // A 1280 x 720 window at scale 0.5 gives 640 x 360; the lower bound of 1 keeps a minimized
    // window from asking for empty storage.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
    const bool offScreen = samples > 0 || w != width || h != height;
    // Size alone is not enough: 640 x 360 may be half of a larger window, which needs a
    // framebuffer, or a whole window at full scale, which does not.
    if (w == width_ && h == height_ && samples == samples_ && offScreen == OffScreen()) return;
    Release();  // with the old sample count, which tells the kind of color_
    width_ = w;
    height_ = h;
    samples_ = samples;
    // The ratio after rounding, which can differ from the request: width 1001 at 0.5 becomes 501,
    // so about 0.5005.
    scale_ = static_cast<float>(w) / static_cast<float>(std::max(width, 1));
    if (!offScreen) return;
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples > 0) {
        color_ = Renderbuffer(GL_RGBA8, samples, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        color_ = ColorTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    }
    // Depth uses the colour's sample count, since a framebuffer with mixed counts is incomplete.
    depth_ = Renderbuffer(GL_DEPTH24_STENCIL8, samples, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (samples > 0) {
        glGenFramebuffers(1, &resolveFramebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFramebuffer_);
        resolveColor_ = ColorTexture(w, h);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolveColor_, 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::Bind() const { glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

GLuint RenderTarget::ShowOnWindow(int windowWidth, int windowHeight) {
    if (!OffScreen()) return 0;
    GLuint shown = color_;
    // Multisampled storage cannot be sampled as a plain 2D texture, so it is resolved into
    // resolveColor_ first, at equal size.
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFramebuffer_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        shown = resolveColor_;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    return shown;
}

}  // namespace eng
