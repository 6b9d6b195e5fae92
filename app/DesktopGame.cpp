/*
 * Runs the game in a window, in one of four ways: played by hand, captured as a screenshot, timed
 * as a benchmark, or driven by a script or autoplay. RunDesktopGame chooses. A driven run goes to
 * PlayDrivenRun, where the headless game steps the run and WindowFrames draws its frames. The
 * others share an engine and the window from OpenWindow, and then run frames until their work is
 * done or the window closes. The engine and the scene registration must come before OpenWindow,
 * because a worker boots the first scene while the renderer is being built. GL errors logged on
 * any path turn the exit status into 1.
 */
#include "DesktopGame.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "diag/AllocationCount.h"
#include "bus/GameEventBus.h"
#include "backend/DesktopPlatform.h"
#include "backend/Gl.h"
#include "backend/Renderer.h"
#include "core/Engine.h"
#include "core/StartupTimeline.h"
#include "data/DataFiles.h"
#include "model/GltfReader.h"
#include "ui/Sprite.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "sandbox/SandboxScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float ScreenshotFrameDelta = 1.0f / 60.0f;  // screenshots show the same moment on every run

// Takes a copy, so sorting leaves the caller's frame order alone.
double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // Rounds to the nearest rank. With 5 values, 0.5 gives 2.5, cut to index 2, the middle one;
    // 1.0 gives 4.5, cut to index 4, the largest.
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Every model file beside the game, named as the scene names them when it loads them.
std::vector<std::string> ModelFiles() {
    const std::string folder = DataFiles::AssetsDirectory() + "/Models/";
    std::vector<std::string> files;
    std::error_code error;
    // With the error code passed in, a missing folder gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".glb") files.push_back(folder + entry.path().filename().string());
    // The file system lists entries in no fixed order.
    std::sort(files.begin(), files.end());
    return files;
}

// `firstScene`, when named, builds on a worker while the renderer builds its shaders and pipelines
// (see DesktopPlatform::Open): on a machine with few cores the second one would otherwise idle.
std::unique_ptr<eng::DesktopPlatform> OpenWindow(const GameOptions& options, std::string& error,
                                                 const char* firstScene = nullptr) {
    const bool automated = !options.screenshotPath.empty() || options.benchFrames > 0;
    eng::WindowSettings settings;
    settings.vsync = !automated;  // timed and captured runs go as fast as they can
    const eng::RenderQuality quality = options.quality == GameOptions::Quality::Low    ? eng::RenderQuality::Low
                                       : options.quality == GameOptions::Quality::High ? eng::RenderQuality::High
                                                                                       : eng::RenderQuality::Auto;
    // The model files parse on a worker while the shaders build (not while the window opens: that
    // loads the GL driver, and anything beside it only slows it down).
    auto windowOpen = [firstScene](const std::atomic<bool>& rendererBusy) {
        eng::GltfReader::Prefetch(ModelFiles());
        // With no scene named, as in a driven run, the empty future means there is no work to wait
        // for.
        if (!firstScene) return std::future<void>();
        eng::Engine& engine = eng::Engine::Current();
        // The async policy forces a real thread; the default one may put the work off until
        // someone waits for it. The engine and the flag are captured by reference, so both must
        // outlive this work.
        return std::async(std::launch::async, [&engine, firstScene, &rendererBusy] {
            engine.Boot(firstScene);
            // Pictures drawn in code, painted ahead while the renderer is still busy.
            while (rendererBusy && eng::Sprite::PaintNextWaiting()) {
            }
        });
    };
    std::unique_ptr<eng::DesktopPlatform> platform = eng::DesktopPlatform::Open(settings, error, quality, windowOpen);
    if (!platform) return nullptr;
    // A run nobody watches must not stand still because another window has the focus.
    platform->pauseWhenUnfocused = !automated;
    if (!options.screenshotPath.empty()) platform->RenderSoundsWhenPlayed();
    return platform;
}

// The frames of a scripted or autoplayed run, drawn in the window to be watched or captured. The
// player's hands point with the scripted pointer; the real mouse and keys get the table back
// when the run's player is done. A capture fast-forwards: only the frames just before the one
// it keeps are drawn.
class WindowFrames final : public HeadlessGame::FrameDriver {
public:
    // The kept frame is one of the two: with --frames 100, the test in Step draws frames 99 and
    // 100.
    static constexpr int DrawnBeforeCapture = 2;

    explicit WindowFrames(const GameOptions& options) : options_(options) {}

    bool Open(std::string& error) override {
        platform_ = OpenWindow(options_, error);
        // Puts the context in front of the reason OpenWindow gave; Open then returns false.
        if (!platform_) error = "cannot start the game window: " + error;
        return platform_ != nullptr;
    }

    bool Step(eng::Engine&, float delta) override {
        // Once the last wanted frame is done, further calls change nothing and answer false, which
        // is what ends the loop in Linger.
        if (Capturing() && frame_ >= options_.frames) return false;
        ++frame_;
        if (!Capturing()) return platform_->RunFrame(delta);
        const bool kept = frame_ == options_.frames;
        // Has to be asked for before RunFrame, since it applies to the next frame.
        if (kept) platform_->CaptureNextFrame(options_.screenshotPath);
        const bool open = platform_->RunFrame(delta, frame_ > options_.frames - DrawnBeforeCapture);
        // The outcome and the size are noted now because Close destroys the platform before
        // PlayDrivenRun prints them.
        if (kept) {
            captured_ = platform_->CaptureError().empty();
            size_ = {eng::Screen::Width(), eng::Screen::Height()};
        }
        // False ends the run: either the window closed or the wanted frame has been taken.
        return open && !kept;
    }

    void Linger(eng::Engine& engine) override {
        // A capture skips this and keeps the scripted pointer, so the mouse cannot alter the
        // picture. It steps on to its last frame, while a watched run goes on until the window
        // closes.
        if (!Capturing()) platform_->UseWindowInput();
        while (Step(engine, HeadlessGame::FrameDelta)) {
        }
    }

    void Close() override {
        // Read before the reset, as the text would go with the platform. The check covers an Open
        // that failed.
        if (platform_) captureError_ = platform_->CaptureError();
        platform_.reset();
    }

    bool Capturing() const { return !options_.screenshotPath.empty(); }
    bool Captured() const { return captured_; }
    int Frame() const { return frame_; }
    std::pair<int, int> CapturedSize() const { return size_; }
    const std::string& CaptureError() const { return captureError_; }

private:
    // A reference, not a copy: the options must outlive this object.
    const GameOptions& options_;
    std::unique_ptr<eng::DesktopPlatform> platform_;
    int frame_ = 0;
    bool captured_ = false;
    std::pair<int, int> size_;
    std::string captureError_;
};

// --script or --autoplay in the window: the headless game's run with its frames drawn.
int PlayDrivenRun(const GameOptions& options) {
    // Declared before the game, which is given a pointer to it, so it is destroyed after the game.
    WindowFrames frames(options);
    HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
    game.SetFrameDriver(&frames);
    const int status = RunHeadless(options, game);
    if (eng::GlErrorTotal() > 0) {
        std::fprintf(stderr, "shellgame: %d GL errors were logged\n", eng::GlErrorTotal());
        return 1;
    }
    // A failed run keeps its own status, and a run without a screenshot has nothing more to
    // report.
    if (status != 0 || !frames.Capturing()) return status;
    if (!frames.Captured()) {
        // No capture and no error text means the run ended before the wanted frame was taken.
        const std::string why = frames.CaptureError().empty() ? "the window closed" : frames.CaptureError();
        std::fprintf(stderr, "shellgame: no screenshot after %d of %d frames: %s\n", frames.Frame(), options.frames, why.c_str());
        return 1;
    }
    std::printf("shellgame: wrote %s after %d frames (%dx%d)\n", options.screenshotPath.c_str(), options.frames,
                frames.CapturedSize().first, frames.CapturedSize().second);
    return 0;
}

int TakeScreenshot(eng::DesktopPlatform& platform, const GameOptions& options) {
    // --frames defaults to 0, and a screenshot needs at least one frame.
    const int frames = std::max(options.frames, 1);
    for (int i = 0; i < frames; ++i) {
        if (i == frames - 1) platform.CaptureNextFrame(options.screenshotPath);
        if (!platform.RunFrame(ScreenshotFrameDelta)) {
            // `i` counts the frames finished before the one that failed.
            std::fprintf(stderr, "shellgame: the window closed after %d of %d frames; no screenshot\n", i, frames);
            return 1;
        }
    }
    // The frames can all run and the capture still fail, so this is checked on its own.
    if (!platform.CaptureError().empty()) {
        std::fprintf(stderr, "shellgame: %s\n", platform.CaptureError().c_str());
        return 1;
    }
    std::printf("shellgame: wrote %s after %d frames (%dx%d)\n", options.screenshotPath.c_str(), frames, eng::Screen::Width(),
                eng::Screen::Height());
    return 0;
}

int Benchmark(eng::DesktopPlatform& platform, const GameOptions& options, double firstFrameMs) {
    std::vector<double> cpu, step, threadCpu, total, draws, triangles;
    // Room for all the samples is taken up front, so that the push_back calls inside the counted
    // stretch below do not add allocations of their own.
    cpu.reserve(static_cast<std::size_t>(options.benchFrames));
    step.reserve(cpu.capacity());
    threadCpu.reserve(cpu.capacity());
    total.reserve(cpu.capacity());
    draws.reserve(cpu.capacity());
    triangles.reserve(cpu.capacity());
    // The first frames fill caches, upload meshes and paint the pictures drawn in code; the rest
    // should allocate nothing.
    int warmUp = std::min(options.benchFrames / 4, 60);
    std::size_t steadyAllocations = 0;
    for (int i = 0; i < options.benchFrames; ++i) {
        // The difference from this reading is what the frame allocated, including the bookkeeping
        // after it.
        const std::size_t before = AllocationCount();
        // A window closed early ends the timing; the figures then cover the frames that ran.
        if (!platform.RunFrame()) break;
        const eng::FrameTiming& frame = platform.LastFrame();
        cpu.push_back(frame.cpuMs);
        step.push_back(frame.stepMs);
        threadCpu.push_back(frame.threadCpuMs);
        total.push_back(frame.totalMs);
        draws.push_back(frame.draws.drawCalls);
        triangles.push_back(frame.draws.triangles);
        // Moves the start of the steady part past this frame while pictures still wait to be
        // painted. With 400 frames it starts at 60, the smaller of 100 and 60; a picture still
        // waiting after frame index 80 moves it to 81. The test below then leaves this frame out.
        if (eng::Sprite::AnyWaiting()) warmUp = std::max(warmUp, i + 1);
        if (i >= warmUp) steadyAllocations += AllocationCount() - before;
    }
    const eng::Renderer& renderer = platform.GetRenderer();
    std::printf("bench: %zu frames at %dx%d on %s (%s quality: 3D view at %.0f%%, %d samples per pixel)\n", cpu.size(),
                eng::Screen::Width(), eng::Screen::Height(), platform.GetWindow().RendererName().c_str(),
                eng::ToString(renderer.Quality().tier), renderer.Quality().renderScale * 100.0f, renderer.Samples());
    std::printf("bench: cpu frame time   median %.2f ms, p99 %.2f ms (engine step and GL submission)\n",
                Percentile(cpu, 0.5), Percentile(cpu, 0.99));
    std::printf("bench: main thread CPU median %.2f ms, p99 %.2f ms (the same work, its waits for the driver left out)\n",
                Percentile(threadCpu, 0.5), Percentile(threadCpu, 0.99));
    std::printf("bench: engine step time median %.2f ms, p99 %.2f ms (game logic, animation, physics, UI)\n",
                Percentile(step, 0.5), Percentile(step, 0.99));
    std::printf("bench: whole frame time median %.2f ms, p99 %.2f ms (with presenting, no vsync)\n",
                Percentile(total, 0.5), Percentile(total, 0.99));
    // A fraction of 1.0 picks the largest value.
    std::printf("bench: draw calls per frame median %.0f, max %.0f; triangles median %.0f\n", Percentile(draws, 0.5),
                Percentile(draws, 1.0), Percentile(triangles, 0.5));
    std::printf("bench: heap allocations in the %d frames after the first %d: %zu\n", options.benchFrames - warmUp, warmUp,
                steadyAllocations);
    std::printf("bench: first frame presented %.0f ms after start-up\n", firstFrameMs);
    double previous = 0.0;
    for (const eng::StartupTimeline::Stamp& stamp : eng::StartupTimeline::Stamps()) {
        // Stamps count from a common start, so the step from the previous one is the phase's own
        // length: 120.0 ms and then 200.0 ms prints +80.0.
        std::printf("bench: start-up %s at %.1f ms (+%.1f ms)\n", stamp.phase, stamp.ms, stamp.ms - previous);
        previous = stamp.ms;
    }
    // Parts are printed with their own times, with no difference taken.
    for (const eng::StartupTimeline::Stamp& part : eng::StartupTimeline::Parts())
        std::printf("bench: start-up part %s %.1f ms\n", part.phase, part.ms);
    return 0;
}

}  // namespace

int RunDesktopGame(const GameOptions& options, Clock::time_point processStart) {
    // Leaves before the engine below is made; a driven run registers its scene through the
    // headless game instead.
    if (!options.scriptPath.empty() || options.autoplay != GameOptions::Autoplay::None) return PlayDrivenRun(options);
    // Declared before the platform, so it is destroyed after it.
    eng::Engine engine;
    if (options.sandbox) {
        // Clears the event bus before the sandbox scene loads.
        engine.AddStartupHook(eng::StartupPhase::BeforeFirstSceneLoad, [] { GameEventBus::ResetForPlayMode(); });
        sandbox::RegisterScene();
    } else {
        TableScene::Register(engine);
    }

    eng::StartupTimeline::Mark("engine");
    std::string error;
    // Naming the scene here is what starts it: the worker in OpenWindow boots it, and there is no
    // other boot call on this path.
    std::unique_ptr<eng::DesktopPlatform> platform = OpenWindow(options, error, options.sandbox ? sandbox::SceneName : TableScene::Name);
    if (!platform) {
        std::fprintf(stderr, "shellgame: cannot start the game window: %s\n", error.c_str());
        return 1;
    }
    eng::StartupTimeline::Mark("scene");

    int status = 0;
    if (!options.screenshotPath.empty()) {
        status = TakeScreenshot(*platform, options);
    } else {
        // The first frame runs apart from the loops, so that the time since process start is read
        // right after it. If the window closes during it, the play loop does not begin.
        const bool running = platform->RunFrame();
        const double firstFrameMs = MillisecondsSince(processStart);
        if (options.benchFrames > 0) {
            status = Benchmark(*platform, options, firstFrameMs);
        } else {
            while (running) {
                if (!platform->RunFrame()) break;
            }
        }
    }
    // Checked after all the work, so a run that otherwise succeeded still reports failure if GL
    // errors were logged.
    if (eng::GlErrorTotal() > 0) {
        std::fprintf(stderr, "shellgame: %d GL errors were logged\n", eng::GlErrorTotal());
        status = 1;
    }
    return status;
}
