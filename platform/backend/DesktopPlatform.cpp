#include "backend/DesktopPlatform.h"

#include <chrono>
#include <ctime>
#include <future>

#include "audio/AudioMixer.h"
#include "backend/GlfwInput.h"
#include "audio/SynthPrefetch.h"
#include "backend/OpenAlBackend.h"
#include "backend/Renderer.h"
#include "backend/Screenshot.h"
#include "backend/WebInput.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/StartupTimeline.h"
#include "input/Input.h"
#include "ui/Sprite.h"

namespace eng {

namespace {
constexpr double UnfocusedWaitSeconds = 0.05;  // frame pace while the game stands still

double Now() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// Seconds this thread has run on a CPU: unlike the wall clock, it leaves out the waits.
double ThreadCpuNow() {
    timespec now{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return 0.0;
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}
}  // namespace

std::unique_ptr<DesktopPlatform> DesktopPlatform::Open(const WindowSettings& settings, std::string& error,
                                                       RenderQuality quality, const WindowOpen& windowOpen) {
    std::unique_ptr<DesktopPlatform> platform(new DesktopPlatform());
    platform->window_ = Window::Open(settings, error);
    if (!platform->window_) return nullptr;
    // Everything of the engine's that this thread needs before the first frame, taken before
    // `windowOpen` may start the first scene building on another thread.
    platform->UpdateScreen();
    platform->UseWindowInput();
    const ShaderLibrary& shaders = Engine::Current().GetSystem<ShaderLibrary>();
    std::atomic<bool> rendererBusy{true};
    std::future<void> started = windowOpen ? windowOpen(rendererBusy) : std::future<void>();
#ifdef __EMSCRIPTEN__
    platform->Attach(OpenAlBackend::Open(platform->soundError_));
#else
    // The sound device opens while the shaders and the scene build, and is attached before the
    // first step. Not while the window opens: both load libraries then, one at a time.
    platform->soundOpening_ = std::async(std::launch::async, [p = platform.get()] { return OpenAlBackend::Open(p->soundError_); });
#endif
    platform->renderer_ = Renderer::Create(shaders, error, quality);
    if (platform->renderer_) {
        int width = 0, height = 0;
        platform->window_->FramebufferSize(width, height);
        platform->renderer_->WarmUp(shaders, width, height);
        StartupTimeline::Mark("warm-up");
    }
    rendererBusy = false;
    if (started.valid()) started.get();
    if (!platform->renderer_) return nullptr;
    return platform;
}

void DesktopPlatform::AttachSound() {
#ifndef __EMSCRIPTEN__
    if (soundOpening_.valid()) Attach(soundOpening_.get());
#endif
}

void DesktopPlatform::Attach(std::unique_ptr<OpenAlBackend> sound) {
    if (sound) {
        sound_ = sound.get();
        // A silent game never reads a sample; with sound, a worker renders them all once the
        // first frame is up (see RunFrame), and voices wait for it.
        sound->SetClipsRenderedAhead(soundsAhead_);
        AudioMixer::Get().SetBackend(std::move(sound));
    } else {
        Log::Warning("Sound is off: " + soundError_ + ".");
    }
    StartupTimeline::Mark("sound");
}

DesktopPlatform::~DesktopPlatform() {
    if (!Engine::HasCurrent()) return;
    Input::SetBackend(nullptr);
    if (sound_) AudioMixer::Get().SetBackend(nullptr);
}

void DesktopPlatform::UseWindowInput() {
#ifdef __EMSCRIPTEN__
    Input::SetBackend(std::make_unique<WebInput>());
#else
    Input::SetBackend(std::make_unique<GlfwInput>(window_->Handle()));
#endif
}

void DesktopPlatform::UpdateScreen() {
    ScreenState& screen = Screen::State();
    window_->FramebufferSize(screen.width, screen.height);
    screen.dpi = 96.0f * window_->ContentScale();
}

void DesktopPlatform::RenderSoundsWhenPlayed() {
    AttachSound();
    soundsAhead_ = false;
    synth_.reset();
    if (sound_) sound_->SetClipsRenderedAhead(false);
}

bool DesktopPlatform::RenderNextSoundAhead() { return synth_ && synth_->RenderNext(); }

void DesktopPlatform::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (sound_) sound_->SetPaused(paused);
}

bool DesktopPlatform::RunFrame(float fixedDelta, bool draw) {
    AttachSound();
    window_->PollEvents();
    if (window_->ShouldClose() || Application::IsQuitRequested()) return false;

    const bool paused = pauseWhenUnfocused && !window_->IsFocused();
    SetPaused(paused);
    const double start = Now();
    const double cpuStart = ThreadCpuNow();
    const float tick = clock_.Tick(start, paused);
    const float delta = paused ? 0.0f : fixedDelta > 0.0f ? fixedDelta : tick;
    UpdateScreen();
    Engine::Current().Step(delta);
    const double stepped = Now();
    StartupTimeline::Mark("step");
    if (draw) renderer_->Render(Screen::Width(), Screen::Height());
    StartupTimeline::Mark("render");
    const double submitted = Now();
    const double cpuSubmitted = ThreadCpuNow();
    if (draw && !capturePath_.empty()) {
        captureError_.clear();
        SaveScreenshot(capturePath_, Screen::Width(), Screen::Height(), captureError_);
        capturePath_.clear();
    }
    if (draw) window_->SwapBuffers();
    StartupTimeline::End("swap");
    const double presented = Now();
    // Not before: on a machine with few cores the synthesizer would slow the first frame down.
    if (sound_ && soundsAhead_ && !synth_) synth_ = std::make_unique<SynthPrefetch>(SynthPrefetch::GameOrder());
    // Pictures drawn in code, one a frame once the first frame is up, so none waits until shown.
    if (framesPresented_++ > 0) Sprite::PaintNextWaiting();
    last_.cpuMs = (submitted - start) * 1000.0;
    last_.stepMs = (stepped - start) * 1000.0;
    last_.threadCpuMs = (cpuSubmitted - cpuStart) * 1000.0;
    last_.totalMs = (presented - start) * 1000.0;
    last_.draws = renderer_->LastFrame();
    if (paused) window_->WaitEvents(UnfocusedWaitSeconds);
    return !Application::IsQuitRequested();
}

}  // namespace eng
