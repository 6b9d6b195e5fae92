#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "bus/GameEvents.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/GameObject.h"

// Stands in for the game flow: awaits an animator's routine inside a routine of its own.
struct FlowStandIn : eng::ComponentBase<FlowStandIn> {
    bool finished = false;
    double finishedAt = -1.0;

    eng::Routine Await(eng::Routine routine) {
        co_await std::move(routine);
        finished = true;
        finishedAt = eng::Time::Now();
    }
};

// The animation events, in publish order, each with the game time it came at.
class AnimationEventRecorder {
public:
    struct Entry {
        std::string what;
        double time;
    };

    AnimationEventRecorder() {
        loadStartedSubscription = GameEventBus::Subscribe<ShotGunShellLoadStartedEvent>(
            [this](const ShotGunShellLoadStartedEvent& e) { Add(eng::Format("started {0}/{1}", e.ShellIndex, e.ShellCount)); });
        loadCompletedSubscription = GameEventBus::Subscribe<ShotGunShellLoadCompletedEvent>(
            [this](const ShotGunShellLoadCompletedEvent& e) { Add(eng::Format("completed {0}/{1}", e.ShellIndex, e.ShellCount)); });
        boltPulledSubscription = GameEventBus::Subscribe<ShotGunBoltPulledEvent>(
            [this](const ShotGunBoltPulledEvent& e) { Add(e.EjectsShell ? "bolt ejects" : "bolt"); });
        firedSubscription = GameEventBus::Subscribe<ShotGunFiredEvent>([this](const ShotGunFiredEvent& e) {
            Add(eng::Format("fired {0} {1}{2}", ToString(e.ShellKind), ToString(e.FireContext),
                            e.HasFireContext ? "" : " without context"));
        });
    }

    void Add(std::string what) { entries.push_back({std::move(what), eng::Time::Now()}); }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Entry& e : entries) names.push_back(e.what);
        return names;
    }
    // The time of the first entry named `what`; fails the test when there is none.
    double TimeOf(const std::string& what) const {
        for (const Entry& e : entries)
            if (e.what == what) return e.time;
        ADD_FAILURE() << "no event " << what;
        return -1.0;
    }

    std::vector<Entry> entries;

private:
    EventSubscription loadStartedSubscription;
    EventSubscription loadCompletedSubscription;
    EventSubscription boltPulledSubscription;
    EventSubscription firedSubscription;
};

class AnimatorTest : public EngineTest {
protected:
    // A waiter resumes on the frame after its tween ends, and a tween made during a frame moves
    // from the next one: each wait may end up to two frames after its nominal time.
    static constexpr double WaitLatency = 2.0 * FrameDelta + 1e-6;

    // Starts `routine` as the flow would; returns the game time it started at.
    double Play(eng::Routine routine) {
        flow->finished = false;
        startedAt = eng::Time::Now();
        flow->StartRoutine(flow->Await(std::move(routine)));
        return startedAt;
    }
    // Steps until the routine has finished (at most `maxSeconds`); returns how long it took.
    double FinishPlaying(float maxSeconds = 5.0f) {
        engine.RunUntil([this] { return flow->finished; }, maxSeconds, FrameDelta);
        EXPECT_TRUE(flow->finished) << "the routine did not finish";
        return flow->finishedAt - startedAt;
    }
    // Nominal time `nominal` reached through `waits` waits on tweens.
    static void ExpectDuration(double actual, double nominal, int waits) {
        EXPECT_GE(actual, nominal - 1e-6);
        EXPECT_LE(actual, nominal + waits * WaitLatency);
    }

    FlowStandIn* flow = eng::CreateGameObject("Flow")->AddComponent<FlowStandIn>();
    double startedAt = 0.0;
};
