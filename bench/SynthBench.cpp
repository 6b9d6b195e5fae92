// Rendering the synthesized sounds: the music loop (the longest) and the whole catalogue, as the
// worker does once a sound device is open.
#include <benchmark/benchmark.h>

#include "audio/SynthSounds.h"

namespace {

using namespace eng;

void SynthesizeMusicLoop(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(RenderSynthSound(SynthSound::MusicLoop).size());
}
BENCHMARK(SynthesizeMusicLoop)->Unit(benchmark::kMillisecond);

void SynthesizeEverySound(benchmark::State& state) {
    for (auto _ : state)
        for (SynthSound sound : AllSynthSounds) benchmark::DoNotOptimize(RenderSynthSound(sound).size());
}
BENCHMARK(SynthesizeEverySound)->Unit(benchmark::kMillisecond);

}  // namespace
