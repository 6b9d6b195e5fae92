#include "HeadlessGame.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "bus/GameEventBus.h"
#include "flow/GameFlowController.h"
#include "run/GameGlobalManager.h"
#include "bus/RecordJson.h"
#include "shotgun/ShotGunState.h"
#include "PlayerSeat.h"
#include "ScriptRunner.h"
#include "TraceWriter.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"

std::string RunSummary::ToJson() const {
    std::string json = "{\"result\":" + JsonQuote(result) + ",\"levelsCompleted\":" + std::to_string(levelsCompleted) +
                       ",\"health\":" + std::to_string(health) + ",\"gold\":" + std::to_string(gold) +
                       ",\"frames\":" + std::to_string(frames) + ",\"gameSeconds\":" + eng::ToText(static_cast<float>(gameSeconds)) +
                       ",\"seed\":" + std::to_string(seed);
    if (!note.empty()) json += ",\"note\":" + JsonQuote(note);
    return json + "}";
}

namespace {

// The autoplay policies: a random legal action, or the shot the known counts favour.
PlayCommand::Kind ChooseAction(GameOptions::Autoplay policy, const ShotGunState* gun, eng::Random& random) {
    if (!gun || !gun->IsLoaded()) return PlayCommand::Kind::Reload;
    if (policy == GameOptions::Autoplay::Random)
        return random.Range(0, 2) == 0 ? PlayCommand::Kind::ShootSelf : PlayCommand::Kind::ShootEnemy;
    const int live = gun->LoadedLiveShellCount();
    const int remaining = gun->RemainingShellCount();
    return 2 * live >= remaining ? PlayCommand::Kind::ShootEnemy : PlayCommand::Kind::ShootSelf;
}

}  // namespace

HeadlessGame::HeadlessGame(SceneRegistration registerScenes, std::string firstScene)
    : registerScenes_(std::move(registerScenes)), firstScene_(std::move(firstScene)) {}

RunSummary HeadlessGame::Play(std::uint64_t seed, const std::vector<PlayCommand>* script, GameOptions::Autoplay policy,
                              std::FILE* trace) {
    eng::Engine engine;
    eng::GameRandom().Seed(seed);
    eng::Random policyRandom(seed ^ 0x9e3779b97f4a7c15ULL);  // the player's choices never touch the game's draws
    TraceWriter writer(trace);
    if (trace) GameEventBus::SetPublishObserver(&writer);
    registerScenes_();
    engine.Boot(firstScene_);

    RunSummary summary;
    summary.seed = seed;
    {
        PlayerSeat seat;
        // The start screen shows in the first frame; then the player presses its start button.
        engine.Step(FrameDelta);
        if (seat.flow) seat.flow->BeginGameFromStartScreen();

        double idle = 0.0;
        std::optional<ScriptRunner> runner;
        if (script) runner.emplace(*script);
        auto step = [&] {
            engine.Step(FrameDelta);
            idle = seat.MayAct() ? 0.0 : idle + FrameDelta;
        };
        while (!seat.ended && !engine.IsQuitRequested()) {
            const double now = engine.GetTime().time;
            if (now > MaxRunSeconds) {
                summary.note = "the run took longer than its bound";
                break;
            }
            if (idle > MaxIdleSeconds) {
                summary.note = "the player never got the turn back";
                break;
            }
            if (runner) {
                if (!runner->Advance(now, seat)) break;
                step();
                continue;
            }
            if (policy != GameOptions::Autoplay::None && seat.MayAct()) PlayerSeat::Press(ChooseAction(policy, seat.shotGun.Get(), policyRandom));
            step();
        }
        summary.result = seat.ended ? (seat.won ? "won" : "lost") : "stopped";
    }
    if (const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>(true)) {
        summary.levelsCompleted = run->CompletedLevelCount();
        summary.health = run->PlayerCurrentHealth();
        summary.gold = run->PlayerGold();
    }
    summary.frames = static_cast<unsigned long long>(engine.GetTime().frameCount);
    summary.gameSeconds = engine.GetTime().time;
    if (trace) GameEventBus::SetPublishObserver(nullptr);
    return summary;
}

int RunHeadless(const GameOptions& options, HeadlessGame& game) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Warning);
    std::optional<std::vector<PlayCommand>> script;
    if (!options.scriptPath.empty()) {
        std::string error;
        script = ScriptRunner::Load(options.scriptPath, error);
        if (!script) {
            std::fprintf(stderr, "shellgame: %s\n", error.c_str());
            return 2;
        }
    }
    std::FILE* trace = nullptr;
    if (!options.tracePath.empty()) {
        trace = std::fopen(options.tracePath.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "shellgame: cannot write the trace '%s': %s\n", options.tracePath.c_str(), std::strerror(errno));
            return 2;
        }
    }

    int wins = 0, losses = 0, stopped = 0, levels = 0;
    for (int i = 0; i < options.runs; ++i) {
        const RunSummary run =
            game.Play(options.seed + static_cast<std::uint64_t>(i), script ? &*script : nullptr, options.autoplay, trace);
        std::printf("%s\n", run.ToJson().c_str());
        wins += run.result == "won";
        losses += run.result == "lost";
        stopped += run.result == "stopped";
        levels += run.levelsCompleted;
    }
    if (trace) std::fclose(trace);
    if (options.runs > 1)
        std::printf("{\"runs\":%d,\"wins\":%d,\"losses\":%d,\"stopped\":%d,\"meanLevelsCompleted\":%s}\n", options.runs, wins, losses,
                    stopped, eng::ToText(static_cast<float>(levels) / static_cast<float>(options.runs)).c_str());
    return 0;
}
