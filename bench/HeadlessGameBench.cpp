// Whole headless runs of the real table scene with the smart autoplay policy.
#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "TableScene.h"
#include "core/Engine.h"
#include "core/Log.h"

namespace {

void WholeSmartRun(benchmark::State& state) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Warning);
    HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
    std::uint64_t seed = 1;
    double simulated = 0.0;
    for (auto _ : state) {
        const RunSummary run = game.Play(seed++, nullptr, GameOptions::Autoplay::Smart, nullptr);
        simulated += run.gameSeconds;
    }
    state.SetItemsProcessed(state.iterations());  // runs
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    eng::Log::SetMinimumLevel(eng::LogLevel::Info);
}
BENCHMARK(WholeSmartRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
