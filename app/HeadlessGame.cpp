/*
 * Plays complete runs of the game on simulated time and turns each into a summary line, with
 * optional traces and totals. A run boots the scene, presses the start button, then loops: the
 * script or the autoplay acts through the hands, and a frame is stepped. Each frame of the
 * player's part goes through one step function, which also keeps the turn counters and the screen
 * trace. The engine, input and observer are set up anew for each run, while the trace files stay
 * open across runs and belong to the command function.
 */
#include "HeadlessGame.h"

#include <cerrno>
#include <cstring>
#include <optional>

#include "bus/GameEventBus.h"
#include "data/LevelDataGate.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "flow/GameFlowController.h"
#include "screens/RoguelikeRewardChoiceUIController.h"
#include "run/GameGlobalManager.h"
#include "bus/RecordJson.h"
#include "shotgun/ShotGunState.h"
#include "PlayerActions.h"
#include "PlayerHands.h"
#include "BalanceTable.h"
#include "PlayerSeat.h"
#include "ScriptRunner.h"
#include "SmartPlayer.h"
#include "TraceWriter.h"
#include "UiTraceWriter.h"
#include "core/Engine.h"
#include "core/GameObject.h"
#include "core/Files.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Random.h"
#include "input/Input.h"
#include "input/ScriptedInput.h"

std::string RunSummary::ToJson() const {
    std::string json = "{\"result\":" + JsonQuote(result) + ",\"levelsCompleted\":" + std::to_string(levelsCompleted) +
                       ",\"health\":" + std::to_string(health) + ",\"gold\":" + std::to_string(gold) +
                       ",\"frames\":" + std::to_string(frames) + ",\"gameSeconds\":" + eng::ToText(static_cast<float>(gameSeconds)) +
                       ",\"seed\":" + std::to_string(seed);
    // The last three keys are written only when they have a value, so a reader has to treat them
    // as optional.
    if (!record.deathCause.empty()) json += ",\"deathCause\":" + JsonQuote(record.deathCause);
    if (refusedLine > 0) json += ",\"refusedLine\":" + std::to_string(refusedLine);
    if (!note.empty()) json += ",\"note\":" + JsonQuote(note);
    return json + "}";
}

namespace {

// The floor policy: a random shot, or a reload when the shotgun is empty.
PlayCommand::Kind ChooseAction(const ShotGunState* gun, eng::Random& random) {
    // A missing shotgun counts as an empty one, so the choice is still a command that can be tried
    // and refused.
    if (!gun || !gun->IsLoaded()) return PlayCommand::Kind::Reload;
    return random.Range(0, 2) == 0 ? PlayCommand::Kind::ShootSelf : PlayCommand::Kind::ShootEnemy;
}

}  // namespace

// The default driver never stops the frames; only a driver that overrides this can end a run that
// way.
bool HeadlessGame::FrameDriver::Step(eng::Engine& engine, float delta) {
    engine.Step(delta);
    return true;
}

HeadlessGame::HeadlessGame(SceneRegistration registerScenes, std::string firstScene)
    : registerScenes_(std::move(registerScenes)), firstScene_(std::move(firstScene)) {}

RunSummary HeadlessGame::Play(std::uint64_t seed, const std::vector<PlayCommand>* script, GameOptions::Autoplay policy,
                              std::FILE* trace) {
    eng::Engine engine;
    FrameDriver engineOnly;
    // Falling back to a local driver lets the rest of the run call it without null checks.
    FrameDriver& frames = driver_ ? *driver_ : engineOnly;
    RunSummary summary;
    summary.seed = seed;
    std::string error;
    // A failed open returns before the observer is set or the scene is built, so there is nothing
    // to undo, and the driver is not closed.
    if (!frames.Open(error)) {
        summary.result = "stopped";
        summary.note = error;
        return summary;
    }
    // Input and seed are set before the boot, so whatever the scene draws or reads while it is
    // being built already depends on the run's seed.
    eng::ScriptedInput& input = eng::Input::UseScriptedInput();
    input.SetPointerPosition({eng::Screen::Width() * 0.5f, eng::Screen::Height() * 0.5f});
    eng::GameRandom().Seed(seed);
    eng::Random policyRandom(seed ^ 0x9e3779b97f4a7c15ULL);  // the player's choices never touch the game's draws
    TraceWriter writer(trace);
    UiTraceWriter screens(uiTrace_);
    // The bus keeps a pointer to this local writer, so it must be cleared before the function
    // returns.
    if (trace) GameEventBus::SetPublishObserver(&writer);
    registerScenes_();
    engine.Boot(firstScene_);
    {
        // These helpers live in an inner block, so they are destroyed while the engine still
        // exists and before the driver lingers.
        PlayerSeat seat;
        RunStatsCollector stats;
        std::optional<SmartPlayer> smart;
        if (!script && policy == GameOptions::Autoplay::Smart) smart.emplace();
        double idle = 0.0;
        std::optional<ScriptRunner> runner;
        if (script) runner.emplace(*script);
        int autoplayRefusals = 0;
        int turnFrames = 0;  // frames since the player may act
        bool stepping = true;  // until the driver stops the frames
        auto step = [&] {
            // The driver is called first and the old flag is combined afterwards, so one false
            // answer sticks even if a gesture under way asks for more frames.
            stepping = frames.Step(engine, FrameDelta) && stepping;
            screens.AfterFrame();
            // The two counters exclude each other: while the player may act, idle time is zero and
            // turn frames grow; otherwise idle time grows by 1/60 second a frame and turn frames
            // are zero.
            idle = seat.MayAct() ? 0.0 : idle + FrameDelta;
            turnFrames = seat.MayAct() ? turnFrames + 1 : 0;
        };
        // The hands get the same step function, so frames spent inside a gesture also reach the
        // counters and the screen trace.
        PlayerHands hands(input, step);
        // An autoplay player who hears the telephone start ringing mid-gesture answers it first,
        // unless the reward panel covers the table (the call waits for the choice).
        if (!script && policy != GameOptions::Autoplay::None)
            hands.SetBeforePress([]() -> std::optional<std::string> {
                const PhoneFocusDialogue* phone = eng::FindFirst<PhoneFocusDialogue>();
                const auto* panel = eng::FindFirst<RoguelikeRewardChoiceUIController>(true);
                if (phone && phone->IncomingCallActive() && !(panel && panel->IsPanelVisible())) return std::string("the telephone is ringing");
                return std::nullopt;
            });
        // The start screen shows in the first frame; then the player clicks its start button (a
        // scene without one starts by itself).
        step();
        // Data that cannot be played never starts a run; the run stops with the reason.
        LevelDataGate* gate = eng::FindFirst<LevelDataGate>(true);
        const LevelDataCheck::Problem* unplayable = gate ? gate->Problem() : nullptr;
        if (unplayable) summary.note = unplayable->message;
        // With unplayable data, or without an active start button, the result stays the default
        // one. This keeps the data problem's message in the note, and the loop below tests for
        // unplayable data separately.
        const eng::GameObject* startButton = PlayerHands::FindButtonObject(StartButtonPath);
        const HandsResult started = unplayable || !startButton || !startButton->ActiveInHierarchy()
                                        ? HandsResult{}
                                        : hands.ClickButton(StartButtonPath);
        if (!started.Done()) summary.note = "the game could not be started: " + started.refusal;
        while (!unplayable && started.Done() && !seat.ended && stepping && !engine.IsQuitRequested()) {
            const double now = engine.GetTime().time;
            // The bound is on game time, so a slow machine does not cut a run short.
            if (now > MaxRunSeconds) {
                summary.note = "the run took longer than its bound";
                break;
            }
            // At 60 frames a second this is about 36,000 frames in a row without the turn; a
            // single frame with the turn starts the count again.
            if (idle > MaxIdleSeconds) {
                summary.note = "the player never got the turn back";
                break;
            }
            if (runner) {
                const auto perform = [&hands](const PlayCommand& command) { return PlayerActions::Perform(hands, command); };
                const ScriptRunner::Progress progress = runner->Advance(now, seat, perform);
                if (progress == ScriptRunner::Progress::Ended) {
                    // The result is left empty here, so it is worked out after the loop like that
                    // of a run without a script.
                    summary.scriptEnded = true;
                    break;
                }
                if (progress == ScriptRunner::Progress::Refused) {
                    summary.result = "refused";
                    summary.refusedLine = runner->RefusedCommand()->line;
                    summary.note = "'" + runner->RefusedCommand()->Text() + "': " + runner->Refusal();
                    // One more frame is stepped after a refusal, so the driver and the screen
                    // trace still get the state it left behind.
                    step();
                    break;
                }
                step();
                // A scripted run skips the autoplay part below.
                continue;
            }
            // The telephone comes before the turn check, so a call can be taken while the player
            // may not act. An iteration that takes a call makes no other move.
            if (policy != GameOptions::Autoplay::None && PlayerActions::TakeTelephoneCall(hands, seat.MayAct())) {
                autoplayRefusals = 0;
            } else if (policy != GameOptions::Autoplay::None && seat.MayAct() && turnFrames >= AutoplayReactionFrames) {
                // Reached only after 12 frames with the turn, 0.2 game seconds. The random policy
                // uses its own generator, so the same seed gives it the same sequence of draws.
                const PlayCommand choice = smart ? smart->Choose() : PlayCommand{ChooseAction(seat.shotGun.Get(), policyRandom), 0.0f, {}, 0};
                const HandsResult done = PlayerActions::Perform(hands, choice);
                if (smart) smart->Performed(choice, done);
                // Counts refusals in a row: any success sets it back to zero. With a limit of 20,
                // the 21st refusal ends the run.
                autoplayRefusals = done.Done() ? 0 : autoplayRefusals + 1;
                if (autoplayRefusals > MaxAutoplayRefusals) {
                    summary.note = "the autoplay could not '" + choice.Text() + "': " + done.refusal;
                    break;
                }
            }
            step();
        }
        summary.framesStopped = !stepping;
        if (!stepping && summary.note.empty()) summary.note = "the frames were stopped";
        // A refusal has already set its result and keeps it. The statistics are finished after
        // this line because they need to know whether the run was won.
        if (summary.result.empty()) summary.result = seat.ended ? (seat.won ? "won" : "lost") : "stopped";
        summary.record = stats.Finish(summary.result == "won");
    }
    // Without a manager in the scene these three figures stay zero.
    if (const GameGlobalManager* run = eng::FindFirst<GameGlobalManager>(true)) {
        summary.levelsCompleted = run->CompletedLevelCount();
        summary.health = run->PlayerCurrentHealth();
        summary.gold = run->PlayerGold();
    }
    // Frames and time are read before the driver lingers, so a window kept open afterwards does
    // not lengthen the run in the summary.
    summary.frames = static_cast<unsigned long long>(engine.GetTime().frameCount);
    summary.gameSeconds = engine.GetTime().time;
    if (trace) GameEventBus::SetPublishObserver(nullptr);
    frames.Linger(engine);
    frames.Close();
    return summary;
}

namespace {

// Flushes and closes `file`; false with the reason when any write or the close failed.
bool FinishFile(std::FILE* file, std::string& reason) {
    // The stream's error flag remembers failures of earlier writes, which the callers do not check
    // one by one.
    const bool writeFailed = std::ferror(file) != 0;
    // Cleared so that a leftover error from an unrelated call is not reported as the reason.
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    int error = errno;
    // The file is closed even when the flush failed, so the handle is given up on every path. The
    // flush's error, if there is one, takes precedence over the close's.
    const bool closed = std::fclose(file) == 0;
    if (error == 0) error = errno;
    if (!writeFailed && flushed && closed) return true;
    // A write that failed earlier may leave no error code by now, hence the general text.
    reason = error != 0 ? std::strerror(error) : "a write failed";
    return false;
}

bool WriteStats(const std::string& path, const std::string& json, std::string& reason) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        reason = std::strerror(errno);
        return false;
    }
    std::fprintf(file, "%s\n", json.c_str());
    return FinishFile(file, reason);
}

}  // namespace

int RunHeadless(const GameOptions& options, HeadlessGame& game) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Warning);
    std::optional<std::vector<PlayCommand>> script;
    if (!options.scriptPath.empty()) {
        std::string error;
        // The script is read once for all runs, and before any trace file is opened, so a bad
        // script does not empty an existing trace.
        script = ScriptRunner::Load(options.scriptPath, error);
        if (!script) {
            std::fprintf(stderr, "shellgame: %s\n", error.c_str());
            return 2;
        }
    }
    std::FILE* trace = nullptr;
    if (!options.tracePath.empty()) {
        // Opened before the first run, so a path that cannot be written is reported before time is
        // spent playing. All runs share the one file.
        trace = std::fopen(options.tracePath.c_str(), "w");
        if (!trace) {
            std::fprintf(stderr, "shellgame: cannot write the trace '%s': %s\n", options.tracePath.c_str(), std::strerror(errno));
            return 2;
        }
    }

    std::FILE* uiTrace = nullptr;
    if (!options.uiTracePath.empty()) {
        uiTrace = std::fopen(options.uiTracePath.c_str(), "w");
        if (!uiTrace) {
            std::fprintf(stderr, "shellgame: cannot write the UI trace '%s': %s\n", options.uiTracePath.c_str(), std::strerror(errno));
            if (trace) std::fclose(trace);
            return 2;
        }
        game.SetUiTrace(uiTrace);
    }

    BalanceTable table;
    bool anyRunStuck = false;
    for (int i = 0; i < options.runs; ++i) {
        // Runs use consecutive seeds: seed 100 with three runs plays 100, 101 and 102, so one of
        // them can be repeated alone by its own seed.
        const RunSummary run =
            game.Play(options.seed + static_cast<std::uint64_t>(i), script ? &*script : nullptr, options.autoplay, trace);
        std::printf("%s\n", run.ToJson().c_str());
        // A refusal ends the whole command with status 2: later runs are not played, and neither
        // totals nor statistics are written.
        if (run.result == "refused") {
            std::fprintf(stderr, "shellgame: %s:%d: cannot %s\n", options.scriptPath.c_str(), run.refusedLine, run.note.c_str());
            if (trace) std::fclose(trace);
            if (uiTrace) {
                game.SetUiTrace(nullptr);
                std::fclose(uiTrace);
            }
            return 2;
        }
        table.Add(run);
        // A script may end before the run does; any other stop is a run that could not finish.
        if (run.result == "stopped" && !run.scriptEnded && !run.framesStopped) {
            anyRunStuck = true;
            std::fprintf(stderr, "shellgame: the run with seed %llu stopped without ending: %s\n",
                         static_cast<unsigned long long>(run.seed), run.note.c_str());
        }
    }
    // The totals: one JSON line after the runs' own, and the same as a table for people.
    if (options.runs > 1) {
        std::printf("%s\n", table.ToJson().c_str());
        std::fputs(table.ToText().c_str(), stderr);
    }
    std::string reason;
    if (trace && !FinishFile(trace, reason)) {
        std::fprintf(stderr, "shellgame: cannot write the trace '%s': %s\n", options.tracePath.c_str(), reason.c_str());
        return 1;
    }
    if (uiTrace) {
        // The game lets go of the file before it is closed, so no later run can write to it.
        game.SetUiTrace(nullptr);
        if (!FinishFile(uiTrace, reason)) {
            std::fprintf(stderr, "shellgame: cannot write the UI trace '%s': %s\n", options.uiTracePath.c_str(), reason.c_str());
            return 1;
        }
    }
    // Unlike the printed totals, the statistics file is written for a single run too, and also
    // when a run got stuck.
    if (!options.statsPath.empty() && !WriteStats(options.statsPath, table.ToJson(), reason)) {
        std::fprintf(stderr, "shellgame: cannot write the stats '%s': %s\n", options.statsPath.c_str(), reason.c_str());
        return 1;
    }
    // Status 1 means a stuck run or an output that could not be finished; 2 means a script or
    // trace file that could not be opened or used, or a refused command.
    return anyRunStuck ? 1 : 0;
}
