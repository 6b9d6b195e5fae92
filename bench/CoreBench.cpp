// The event bus and the engine's frame loop.
#include <benchmark/benchmark.h>

#include "AllocationScope.h"
#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/Engine.h"

namespace {

struct Listener {
    int received = 0;
    void Handle(const PlayerGoldChangedEvent& e) { received += e.CurrentGold; }
};

void PublishWithoutSubscribers(benchmark::State& state) {
    GameEventBus::Clear();
    AllocationScope allocations(state);
    for (auto _ : state) GameEventBus::Publish(PlayerGoldChangedEvent(3, 1));
}
BENCHMARK(PublishWithoutSubscribers);

void PublishToSubscribers(benchmark::State& state) {
    GameEventBus::Clear();
    std::vector<Listener> listeners(static_cast<std::size_t>(state.range(0)));
    std::vector<EventSubscription> subscriptions;
    for (auto& l : listeners) subscriptions.push_back(GameEventBus::Subscribe(&l, &Listener::Handle));
    {
        AllocationScope allocations(state);
        for (auto _ : state) GameEventBus::Publish(PlayerGoldChangedEvent(3, 1));
    }
    benchmark::DoNotOptimize(listeners[0].received);
    subscriptions.clear();
}
BENCHMARK(PublishToSubscribers)->Arg(1)->Arg(3)->Arg(8);

class Spinner : public eng::ComponentBase<Spinner> {
protected:
    void Update() override { GetTransform().SetLocalRotation(GetTransform().LocalRotation() * eng::Euler(0, 1, 0)); }
};

void FrameWithActiveComponents(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) eng::CreateGameObject("Spinner")->AddComponent<Spinner>();
    engine.Step(1.0f / 60.0f);  // first frame runs Start
    {
        AllocationScope allocations(state);
        for (auto _ : state) engine.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameWithActiveComponents);

// Ten spinners among 1,000 switched-off objects with a spinner each, as the kept-hidden parts of
// a scene are: a frame calls only what started.
void FrameAmongSwitchedOffComponents(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) {
        eng::GameObject* go = eng::CreateGameObject("Hidden");
        go->SetActive(i % 100 == 0);
        go->AddComponent<Spinner>();
    }
    engine.Step(1.0f / 60.0f);
    {
        AllocationScope allocations(state);
        for (auto _ : state) engine.Step(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(FrameAmongSwitchedOffComponents);

class Partner : public eng::ComponentBase<Partner> {};
class Absent : public eng::ComponentBase<Absent> {};

// Scripts look up their partners by type every frame: one among 1,000 other components, found
// last in creation order, and one type that is not there at all.
void FindFirstAmong1000Components(benchmark::State& state) {
    eng::Engine engine;
    for (int i = 0; i < 1000; ++i) eng::CreateGameObject("Spinner")->AddComponent<Spinner>();
    eng::CreateGameObject("Partner")->AddComponent<Partner>();
    engine.Step(1.0f / 60.0f);
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            benchmark::DoNotOptimize(eng::FindFirst<Partner>());
            benchmark::DoNotOptimize(eng::FindFirst<Absent>());
        }
    }
}
BENCHMARK(FindFirstAmong1000Components);

}  // namespace

BENCHMARK_MAIN();
