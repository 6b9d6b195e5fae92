// The player's shots at themself and at the enemy, and what follows each.
#include "flow/PlayerShotFlow.h"

#include "core/Engine.h"
#include "flow/EnemyIntentPlanner.h"
#include "flow/EnemyTurnFlow.h"
#include "flow/FlowNotifications.h"
#include "flow/ShotRoutine.h"
#include "flow/VictorySettlementFlow.h"
#include "run/GameGlobalManager.h"

namespace {

int ConsumeBurstCount(GameGlobalManager* run) { return run ? run->ConsumePlayerNextShotBurstCount() : 1; }

}  // namespace

eng::Routine PlayerShotFlow::RunShootPlayerFlow() {
    const int burst = ConsumeBurstCount(eng::FindFirst<GameGlobalManager>());
    co_await shots.RunShotGunShootFlow(ShotGunFireEffectContext::PlayerShootsPlayer, burst);
    if (victory.IsRequested()) {
        co_await victory.RunSettlementAfterKill();  // the shot routine left the new box to it
    } else if (shots.ForcesTurnSwapAfterLastShot()) {
        co_await enemyTurn.RunForcedEnemyTurnAfterPlayerShot();
    }
}

eng::Routine PlayerShotFlow::RunShootEnemyFlow() {
    co_await shots.ReturnCameraToInitialPoseBeforePlayerShot();
    // A Ref, tested after the wait: the run state may be gone by the end of the shot.
    eng::Ref<GameGlobalManager> run = eng::FindFirst<GameGlobalManager>();
    co_await shots.RunShotGunShootFlow(ShotGunFireEffectContext::PlayerShootsEnemy, ConsumeBurstCount(run.Get()));
    if (victory.IsRequested()) {
        co_await victory.RunSettlementAfterKill();
    } else if (shots.ForcesTurnSwapAfterLastShot()) {
        co_await enemyTurn.RunForcedEnemyTurnAfterPlayerShot();  // a pending skip stays pending
    } else if (!intents.Settings().enemyActsAfterPlayerShootsEnemy || shots.IsShotGunDepletedAfterLastShot()) {
        intents.ClearEnemyTurnIntentSequence();
    } else if (run && run->ConsumeSkipNextEnemyTurnAfterPlayerShootsEnemy()) {
        // The player keeps the turn; the announced intents stay as they are.
    } else {
        co_await notifications.RunEnemyTurnNotification();
        co_await enemyTurn.RunEnemyTurnShotFlow();
    }
}
