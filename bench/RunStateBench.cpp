// The run state's hit resolution and the enemy traits' request handling, once per fired shell.
#include <benchmark/benchmark.h>

#include "AllocationScope.h"
#include "enemy/EnemyTraitController.h"
#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "run/GameGlobalManager.h"
#include "core/Engine.h"

namespace {

// One hit on the enemy and one blank at the player, with the enemy refilled between rounds.
void ResolveHits(benchmark::State& state) {
    // Listeners left on the static bus by an earlier benchmark would otherwise receive these
    // events and add to the time.
    GameEventBus::Clear();
    eng::Engine engine;
    auto* runState = eng::CreateGameObject("RunState")->AddComponent<GameGlobalManager>();
    // A huge maximum keeps the refill in the loop rare: if a live shell takes one point, health
    // first drops below 10 after 999,991 rounds.
    runState->enemyMaxHealth = 1000000;
    runState->ApplyCurrentLevelEnemyConfig(false);
    runState->RestoreCharacterHealth(GameCharacter::Enemy);
    eng::GameObject* enemy = eng::CreateGameObject("Enemy");
    enemy->SetActive(false);
    auto* traits = enemy->AddComponent<EnemyTraitController>();
    traits->guaranteedTraits = {EnemyTrait::DoubleFaced, EnemyTrait::Thief};
    traits->traitCount = 0;
    // Argument 0 leaves the enemy switched off and 1 switches it on with its traits set, so the
    // gap between the two results is what the traits cost per round.
    enemy->SetActive(state.range(0) != 0);
    engine.Step(1.0f / 60.0f);
    {
        AllocationScope allocations(state);
        for (auto _ : state) {
            GameEventBus::Publish(ShotGunHitResolvedEvent(ShotGunShellKind::Live, ShotGunFireEffectContext::PlayerShootsEnemy,
                                                          GameCharacter::Enemy, 1));
            GameEventBus::Publish(ShotGunHitResolvedEvent(ShotGunShellKind::Blank, ShotGunFireEffectContext::EnemyShootsPlayer,
                                                          GameCharacter::Player, 0));
            // Refilling below 10 rather than at zero keeps the enemy from running out of health
            // partway through the measurement.
            if (runState->EnemyCurrentHealth() < 10) runState->RestoreCharacterHealth(GameCharacter::Enemy);
        }
    }
    state.SetItemsProcessed(state.iterations() * 2);
    GameEventBus::Clear();
}
BENCHMARK(ResolveHits)->Arg(0)->Arg(1)->ArgName("traits");

}  // namespace
