// The sound manager in steady state: a burst of game-event sounds on a warm pool, played out
// and recycled.
#include <benchmark/benchmark.h>

#include <vector>

#include "AllocationScope.h"
#include "bus/GameEventBus.h"
#include "sound/SoundEffectManager.h"
#include "core/Engine.h"
#include "BenchFrame.h"

namespace {

using namespace eng;


// Per iteration: a bolt pull (two keys, one bound) and eight requests by id, then frames until
// every source is back in the pool.
void SoundBurst(benchmark::State& state) {
    GameEventBus::Clear();
    Engine engine;
    AudioClip* clip = engine.Adopt(AudioClip::Create("tick", 1, 1000, std::vector<float>(50, 0.5f)));
    GameObject* go = CreateGameObject("Sound");
    go->SetActive(false);
    auto* manager = go->AddComponent<SoundEffectManager>();
    SoundEffectManager::SoundEffect sound;
    sound.id = "tick";
    sound.clips = {clip};
    sound.pitchRange = {0.9f, 1.1f};
    manager->sounds = {sound};
    manager->gameEventBindings = {{SoundEffectManager::GameEventSound::ShotGunBoltPulled, "tick", 1.0f}};
    go->SetActive(true);
    GameObject* shotGun = CreateGameObject("ShotGun");
    const SoundEffectRequestedEvent request("tick", Vec3(1.0f, 0.0f, 0.0f));
    auto burst = [&] {
        GameEventBus::Publish(ShotGunBoltPulledEvent(&shotGun->GetTransform(), true));
        for (int i = 0; i < 8; ++i) GameEventBus::Publish(request);
        engine.StepFrames(6, FrameDelta);
    };
    burst();  // warm up: the pool and the mixer reach their size
    {
        AllocationScope allocations(state);
        for (auto _ : state) burst();
    }
    state.SetItemsProcessed(state.iterations() * 9);
    GameEventBus::Clear();
}
BENCHMARK(SoundBurst);

}  // namespace
