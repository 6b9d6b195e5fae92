// Whole headless runs of the real table scene under each autoplay policy: runs per second and the
// simulated game seconds per real second (the balance pass plays thousands of runs; keep the smart
// player's rate at 1,000 or more).
#include <benchmark/benchmark.h>

#include "BalanceTable.h"
#include "HeadlessGame.h"
#include "TableScene.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "input/Input.h"

namespace {

void WholeRuns(benchmark::State& state, GameOptions::Autoplay policy) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Warning);
    HeadlessGame game([] { TableScene::Register(eng::Engine::Current()); }, TableScene::Name);
    BalanceTable table;
    std::uint64_t seed = 1;
    double simulated = 0.0;
    for (auto _ : state) {
        const RunSummary run = game.Play(seed++, nullptr, policy, nullptr);
        simulated += run.gameSeconds;
        table.Add(run);
    }
    state.SetItemsProcessed(state.iterations());  // runs
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    state.counters["game_s_per_run"] = benchmark::Counter(simulated / static_cast<double>(state.iterations()));
    state.counters["human_min_per_run"] = benchmark::Counter(table.MeanHumanMinutes(false));
    eng::Log::SetMinimumLevel(eng::LogLevel::Info);
}

void WholeSmartRun(benchmark::State& state) { WholeRuns(state, GameOptions::Autoplay::Smart); }
void WholeRandomRun(benchmark::State& state) { WholeRuns(state, GameOptions::Autoplay::Random); }
BENCHMARK(WholeSmartRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(WholeRandomRun)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What every run pays before its first frame: a new engine building the table scene (the
// models, the screens' pictures and the glyphs are read and drawn once per process).
void BootTableScene(benchmark::State& state) {
    eng::Log::SetMinimumLevel(eng::LogLevel::Warning);
    for (auto _ : state) {
        eng::Engine engine;
        eng::Input::UseScriptedInput();
        TableScene::Register(engine);
        engine.Boot(TableScene::Name);
        engine.Step(1.0f / 60.0f);
        benchmark::DoNotOptimize(engine.ObjectCount());
    }
    eng::Log::SetMinimumLevel(eng::LogLevel::Info);
}
BENCHMARK(BootTableScene)->Unit(benchmark::kMillisecond);

}  // namespace
