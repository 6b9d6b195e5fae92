// The tween system: the per-frame cost of running tweens, and what creating them costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationScope.h"
#include "core/Engine.h"
#include "tween/EaseCurve.h"
#include "tween/TweenSystem.h"
#include "BenchFrame.h"

namespace {


std::vector<eng::Transform*> MakeObjects(int count) {
    std::vector<eng::Transform*> objects;
    for (int i = 0; i < count; ++i) objects.push_back(&eng::CreateGameObject("Moved")->GetTransform());
    return objects;
}

// Frames of the engine with 1,000 tweens running, after the one in which they all start.
void MeasureFrames(benchmark::State& state, eng::Engine& engine) {
    engine.Step(FrameDelta);
    {
        AllocationScope allocations(state);
        for (auto _ : state) engine.Step(FrameDelta);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}

// One frame with 1,000 position tweens running: no allocation is expected.
void FrameWith1000PositionTweens(benchmark::State& state) {
    eng::Engine engine;
    for (eng::Transform* t : MakeObjects(1000))
        eng::Tweens().Move(*t, {1, 2, 3}, 2.0f).SetEase(eng::Ease::OutQuad).SetLoops(-1, eng::LoopType::Yoyo);
    MeasureFrames(state, engine);
}
BENCHMARK(FrameWith1000PositionTweens);

// The same with each tween a sequence of a move joined by a rotation, out and back, eased by a curve.
void FrameWith1000Sequences(benchmark::State& state) {
    eng::Engine engine;
    const eng::EaseCurve curve;
    for (eng::Transform* t : MakeObjects(1000)) {
        eng::Sequence s = eng::Tweens().CreateSequence();
        s.Append(eng::Tweens().Move(*t, {0, 0, 1}, 0.5f).SetEase(curve))
            .Join(eng::Tweens().Rotate(*t, eng::Euler(0, 90, 0), 0.5f).SetEase(curve))
            .Append(eng::Tweens().Move(*t, {0, 0, 0}, 0.5f).SetEase(curve))
            .SetLoops(-1);
    }
    MeasureFrames(state, engine);
}
BENCHMARK(FrameWith1000Sequences);

// Creating a tween and running it to its end; the pool is reused, so only the handle's shared
// state and the callbacks allocate.
void CreateAndRunOutATween(benchmark::State& state) {
    eng::Engine engine;
    eng::Transform& t = eng::CreateGameObject("Moved")->GetTransform();
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            eng::Tweens().Move(t, {1, 0, 0}, 0.0f);
            engine.Step(FrameDelta);
        }
    }
}
BENCHMARK(CreateAndRunOutATween);

}  // namespace
