#include "DesktopGame.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "diag/AllocationCount.h"
#include "bus/GameEventBus.h"
#include "backend/DesktopPlatform.h"
#include "backend/Gl.h"
#include "backend/Renderer.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "core/Random.h"
#include "core/StartupTimeline.h"
#include "data/DataFiles.h"
#include "model/GltfReader.h"
#include "ui/Sprite.h"
#include "PlayerSeat.h"
#include "ScriptRunner.h"
#include "TableScene.h"
#include "sandbox/SandboxScene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float ScreenshotFrameDelta = 1.0f / 60.0f;  // screenshots show the same moment on every run

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Every model file beside the game, named as the scene names them when it loads them.
std::vector<std::string> ModelFiles() {
    const std::string folder = DataFiles::AssetsDirectory() + "/Models/";
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".glb") files.push_back(folder + entry.path().filename().string());
    std::sort(files.begin(), files.end());
    return files;
}

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The commands of --script played in the window frame by frame; the start screen's button is
// pressed after the first frame, as the headless game does.
class WindowScript {
public:
    explicit WindowScript(std::vector<PlayCommand> commands) : commands_(std::move(commands)), runner_(commands_) {}
    WindowScript(const WindowScript&) = delete;
    WindowScript& operator=(const WindowScript&) = delete;

    void BeforeFrame(eng::Engine& engine) {
        if (!started_) {
            if (engine.GetTime().frameCount == 0) return;
            if (seat_.flow) seat_.flow->BeginGameFromStartScreen();
            started_ = true;
        }
        if (playing_)
            playing_ = runner_.Advance(engine.GetTime().time, seat_, PressButton) == ScriptRunner::Progress::Playing;
    }

private:
    // The window keeps the real mouse, so the script presses the interaction buttons' events; the
    // hands that click items and panels are headless.
    static HandsResult PressButton(const PlayCommand& command) {
        if (!PlayerSeat::Press(command.kind))
            eng::Log::Warning("The window plays only reload, shoot, wait and idle; '" + command.Text() + "' is skipped.");
        return {};
    }

    std::vector<PlayCommand> commands_;
    ScriptRunner runner_;
    PlayerSeat seat_;
    bool started_ = false;
    bool playing_ = true;
};

void BeforeFrame(WindowScript* script) {
    if (script) script->BeforeFrame(eng::Engine::Current());
}

int TakeScreenshot(eng::DesktopPlatform& platform, const GameOptions& options, WindowScript* script) {
    const int frames = std::max(options.frames, 1);
    for (int i = 0; i < frames; ++i) {
        BeforeFrame(script);
        if (i == frames - 1) platform.CaptureNextFrame(options.screenshotPath);
        if (!platform.RunFrame(ScreenshotFrameDelta)) {
            std::fprintf(stderr, "shellgame: the window closed after %d of %d frames; no screenshot\n", i, frames);
            return 1;
        }
    }
    if (!platform.CaptureError().empty()) {
        std::fprintf(stderr, "shellgame: %s\n", platform.CaptureError().c_str());
        return 1;
    }
    std::printf("shellgame: wrote %s after %d frames (%dx%d)\n", options.screenshotPath.c_str(), frames, eng::Screen::Width(),
                eng::Screen::Height());
    return 0;
}

int Benchmark(eng::DesktopPlatform& platform, const GameOptions& options, double firstFrameMs) {
    std::vector<double> cpu, total, draws, triangles;
    cpu.reserve(static_cast<std::size_t>(options.benchFrames));
    total.reserve(cpu.capacity());
    draws.reserve(cpu.capacity());
    triangles.reserve(cpu.capacity());
    // The first frames fill caches, upload meshes and paint the pictures drawn in code; the rest
    // should allocate nothing.
    int warmUp = std::min(options.benchFrames / 4, 60);
    std::size_t steadyAllocations = 0;
    for (int i = 0; i < options.benchFrames; ++i) {
        const std::size_t before = AllocationCount();
        if (eng::Sprite::AnyWaiting()) warmUp = std::max(warmUp, i + 1);
        if (!platform.RunFrame()) break;
        const eng::FrameTiming& frame = platform.LastFrame();
        cpu.push_back(frame.cpuMs);
        total.push_back(frame.totalMs);
        draws.push_back(frame.draws.drawCalls);
        triangles.push_back(frame.draws.triangles);
        if (i >= warmUp) steadyAllocations += AllocationCount() - before;
    }
    const eng::Renderer& renderer = platform.GetRenderer();
    std::printf("bench: %zu frames at %dx%d on %s (%s quality: 3D view at %.0f%%, %d samples per pixel)\n", cpu.size(),
                eng::Screen::Width(), eng::Screen::Height(), platform.GetWindow().RendererName().c_str(),
                eng::ToString(renderer.Quality().tier), renderer.Quality().renderScale * 100.0f, renderer.Samples());
    std::printf("bench: cpu frame time   median %.2f ms, p99 %.2f ms (engine step and GL submission)\n",
                Percentile(cpu, 0.5), Percentile(cpu, 0.99));
    std::printf("bench: whole frame time median %.2f ms, p99 %.2f ms (with presenting, no vsync)\n",
                Percentile(total, 0.5), Percentile(total, 0.99));
    std::printf("bench: draw calls per frame median %.0f, max %.0f; triangles median %.0f\n", Percentile(draws, 0.5),
                Percentile(draws, 1.0), Percentile(triangles, 0.5));
    std::printf("bench: heap allocations in the %d frames after the first %d: %zu\n", options.benchFrames - warmUp, warmUp,
                steadyAllocations);
    std::printf("bench: first frame presented %.0f ms after start-up\n", firstFrameMs);
    double previous = 0.0;
    for (const eng::StartupTimeline::Stamp& stamp : eng::StartupTimeline::Stamps()) {
        std::printf("bench: start-up %s at %.1f ms (+%.1f ms)\n", stamp.phase, stamp.ms, stamp.ms - previous);
        previous = stamp.ms;
    }
    for (const eng::StartupTimeline::Stamp& part : eng::StartupTimeline::Parts())
        std::printf("bench: start-up part %s %.1f ms\n", part.phase, part.ms);
    return 0;
}

}  // namespace

int RunDesktopGame(const GameOptions& options, Clock::time_point processStart) {
    eng::Engine engine;
    if (options.sandbox) {
        engine.AddStartupHook(eng::StartupPhase::BeforeFirstSceneLoad, [] { GameEventBus::ResetForPlayMode(); });
        sandbox::RegisterScene();
    } else {
        TableScene::Register(engine);
    }

    eng::StartupTimeline::Mark("engine");
    const bool automated = !options.screenshotPath.empty() || options.benchFrames > 0;
    eng::WindowSettings settings;
    settings.vsync = !automated;  // timed and captured runs go as fast as they can
    std::string error;
    const eng::RenderQuality quality = options.quality == GameOptions::Quality::Low    ? eng::RenderQuality::Low
                                       : options.quality == GameOptions::Quality::High ? eng::RenderQuality::High
                                                                                       : eng::RenderQuality::Auto;
    // The model files parse on a worker while the shaders build (not while the window opens: that
    // loads the GL driver, and anything beside it only slows it down).
    auto prefetchModels = [] { eng::GltfReader::Prefetch(ModelFiles()); };
    std::unique_ptr<eng::DesktopPlatform> platform = eng::DesktopPlatform::Open(settings, error, quality, prefetchModels);
    if (!platform) {
        std::fprintf(stderr, "shellgame: cannot start the game window: %s\n", error.c_str());
        return 1;
    }
    // A run nobody watches must not stand still because another window has the focus.
    platform->pauseWhenUnfocused = !automated;
    if (!options.screenshotPath.empty()) platform->RenderSoundsWhenPlayed();
    engine.Boot(options.sandbox ? sandbox::SceneName : TableScene::Name);
    eng::StartupTimeline::Mark("scene");
    std::optional<WindowScript> script;
    if (!options.scriptPath.empty()) {
        std::optional<std::vector<PlayCommand>> commands = ScriptRunner::Load(options.scriptPath, error);
        if (!commands) {
            std::fprintf(stderr, "shellgame: %s\n", error.c_str());
            return 2;
        }
        // Seeded like the headless game, so a scripted moment looks the same on every run.
        eng::GameRandom().Seed(options.seed);
        script.emplace(std::move(*commands));
    }
    WindowScript* playing = script ? &*script : nullptr;

    int status = 0;
    if (!options.screenshotPath.empty()) {
        status = TakeScreenshot(*platform, options, playing);
    } else {
        BeforeFrame(playing);
        const bool running = platform->RunFrame();
        const double firstFrameMs = MillisecondsSince(processStart);
        if (options.benchFrames > 0) {
            status = Benchmark(*platform, options, firstFrameMs);
        } else {
            while (running) {
                BeforeFrame(playing);
                if (!platform->RunFrame()) break;
            }
        }
    }
    if (eng::GlErrorTotal() > 0) {
        std::fprintf(stderr, "shellgame: %d GL errors were logged\n", eng::GlErrorTotal());
        status = 1;
    }
    return status;
}
