#pragma once
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "PlayScript.h"
#include "RunStatsCollector.h"

namespace eng {
class Engine;
}

// How one headless run ended.
struct RunSummary {
    std::string result;  // "won", "lost", "stopped", or "refused" (a script command could not be made)
    int levelsCompleted = 0;
    int health = 0;
    int gold = 0;
    unsigned long long frames = 0;
    double gameSeconds = 0.0;
    std::uint64_t seed = 0;
    std::string note;  // why a run stopped, when it did
    int refusedLine = 0;  // the script line of a refused command
    bool scriptEnded = false;  // stopped because the script had no more commands
    bool framesStopped = false;  // stopped because the frame driver stopped (a window closed or captured)
    RunRecord record;     // what the bus told about the run, for the balance table

    std::string ToJson() const;
};

// Plays the real scene with the headless platform: frames stepped as fast as the machine allows
// on simulated time, deterministic for a seed. The player's part is taken by a script or by an
// autoplay policy, both acting through the player's hands: the scripted pointer and keys. A frame
// driver can also draw the frames in a window, to watch or capture a run.
class HeadlessGame {
public:
    // How a run's frames are made: the default only steps the engine.
    class FrameDriver {
    public:
        virtual ~FrameDriver() = default;
        // Once the run's engine exists, before its scene is built; false (with the reason) plays nothing.
        virtual bool Open(std::string& error) {
            (void)error;
            return true;
        }
        // One frame of `delta` game seconds; false once the frames must stop.
        virtual bool Step(eng::Engine& engine, float delta);
        // After the player's part is over, before the engine goes: more frames, if the driver
        // wants them (a window stays until it is closed or its capture is made).
        virtual void Linger(eng::Engine& engine) { (void)engine; }
        // Before the run's engine goes.
        virtual void Close() {}
    };

    static constexpr float FrameDelta = 1.0f / 60.0f;
    static constexpr double MaxRunSeconds = 4.0 * 3600.0;   // of game time; a run longer than this is stuck
    static constexpr double MaxIdleSeconds = 600.0;         // waiting for the player's turn
    static constexpr int MaxAutoplayRefusals = 20;           // in a row, while the player may act
    // The autoplay looks up before it acts, so a call that rings as the turn comes back is heard.
    static constexpr int AutoplayReactionFrames = 12;
    static constexpr const char* StartButtonPath = "StartScreen/Start";

    // Builds the scene to play (registered under the name given) into the current engine.
    using SceneRegistration = std::function<void()>;

    HeadlessGame(SceneRegistration registerScenes, std::string firstScene);

    // One run. `trace` (may be null) receives every published record as a JSON line.
    RunSummary Play(std::uint64_t seed, const std::vector<PlayCommand>* script, GameOptions::Autoplay policy, std::FILE* trace);
    // Where later runs write every change of what the screens show (null: nowhere).
    void SetUiTrace(std::FILE* uiTrace) { uiTrace_ = uiTrace; }
    // Who makes the frames of later runs (null: the engine alone); not owned.
    void SetFrameDriver(FrameDriver* driver) { driver_ = driver; }

private:
    SceneRegistration registerScenes_;
    std::string firstScene_;
    std::FILE* uiTrace_ = nullptr;
    FrameDriver* driver_ = nullptr;
};

// The whole --headless command: one run, a scripted run, or --runs N with a total. Returns the
// process exit status.
int RunHeadless(const GameOptions& options, HeadlessGame& game);
