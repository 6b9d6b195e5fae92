#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "backend/DrawStats.h"
#include "backend/FrameClock.h"
#include "backend/RenderQuality.h"
#include "backend/Window.h"

namespace eng {

class Engine;
class OpenAlBackend;
class Renderer;
class SynthPrefetch;

// How long one frame took, in milliseconds of wall time.
struct FrameTiming {
    double cpuMs = 0.0;    // the engine's step and the renderer's GL calls
    double stepMs = 0.0;   // the engine's step alone (a software GL driver may wait inside its calls)
    double threadCpuMs = 0.0;  // the CPU time this thread spent on both, its waits left out
    double totalMs = 0.0;  // the same plus presenting it
    DrawStats draws;
};

// The desktop game around the current engine: the window and its GL ES context, the renderer,
// GLFW input and OpenAL sound, and one call per frame. While the window has no focus, game time
// and sound stand still (frames go on at a slow pace with a zero time step, so the game sees the
// focus change). Destroy it before the engine.
class DesktopPlatform {
public:
    // Null, with `error` naming the cause, when there is no display or no GL ES 3 context, or the
    // shaders do not build. Without a sound device it warns and plays silently.
    // `windowOpen` runs on this thread as soon as the window is up and the screen and input are
    // set, before the shaders build and the renderer warms up (Renderer::WarmUp): the place to
    // start on other threads loading what the first scene needs, or building the scene itself.
    // The work it returns is waited for before this returns; meanwhile this thread touches no
    // engine state, and the flag it is given stays true until the renderer is ready.
    using WindowOpen = std::function<std::future<void>(const std::atomic<bool>& rendererBusy)>;
    static std::unique_ptr<DesktopPlatform> Open(const WindowSettings& settings, std::string& error,
                                                 RenderQuality quality = RenderQuality::Auto, const WindowOpen& windowOpen = {});
    ~DesktopPlatform();
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Polls events, steps the engine (by the wall clock, or by `fixedDelta` when positive),
    // renders and presents (unless `draw` is false: a frame nobody will see, as while a capture
    // fast-forwards to its frame). False once the window was closed or the game quit.
    bool RunFrame(float fixedDelta = 0.0f, bool draw = true);

    // Gives the input back to the window's mouse, keys or touches (after a scripted pointer had it).
    void UseWindowInput();

    bool pauseWhenUnfocused = true;
    // Sounds are rendered by the frame that first plays them, and no worker runs: a captured or
    // timed run then hears the same thing however busy the machine is.
    void RenderSoundsWhenPlayed();
    // Where no worker renders sounds ahead (the web build), renders the next one now, for a frame
    // whose length nobody sees; false when there is nothing left to render.
    bool RenderNextSoundAhead();
    // Stops or restarts game time and sound at once, for a page hidden between frames (the next
    // frame decides again from the window's focus).
    void SetPaused(bool paused);

    const FrameTiming& LastFrame() const { return last_; }
    bool IsPaused() const { return paused_; }
    // Writes the next frame, as drawn, to a PNG before it is presented. The result shows in
    // CaptureError() after that frame (empty on success).
    void CaptureNextFrame(std::string path) { capturePath_ = std::move(path); }
    const std::string& CaptureError() const { return captureError_; }
    Window& GetWindow() { return *window_; }
    Renderer& GetRenderer() { return *renderer_; }
    // Null when no sound device was found.
    OpenAlBackend* Sound() {
        AttachSound();
        return sound_;
    }

private:
    DesktopPlatform() = default;
    void UpdateScreen();
    // Waits for the sound device opened on the side, once, and hands it to the mixer.
    void AttachSound();
    void Attach(std::unique_ptr<OpenAlBackend> sound);

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer> renderer_;
    OpenAlBackend* sound_ = nullptr;  // owned by the engine's audio mixer
    std::string soundError_;
#ifndef __EMSCRIPTEN__
    std::future<std::unique_ptr<OpenAlBackend>> soundOpening_;
#endif
    std::unique_ptr<SynthPrefetch> synth_;
    bool soundsAhead_ = true;
    FrameClock clock_;
    FrameTiming last_;
    bool paused_ = false;
    long framesPresented_ = 0;
    std::string capturePath_;
    std::string captureError_;
};

}  // namespace eng
