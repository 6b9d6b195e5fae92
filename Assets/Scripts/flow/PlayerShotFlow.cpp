// The player's shots at themself and at the enemy, and what follows each.
#include "flow/PlayerShotFlow.h"

#include "core/Engine.h"
#include "flow/EnemyIntentPlanner.h"
#include "flow/EnemyTurnFlow.h"
#include "flow/FlowNotifications.h"
#include "flow/ShotRoutine.h"
#include "flow/VictorySettlementFlow.h"
#include "run/GameGlobalManager.h"

// The run state is held as a Ref and tested after every wait: it may be gone by then.
eng::Routine PlayerShotFlow::RunShootPlayerFlow() {
    eng::Ref<GameGlobalManager> run = eng::FindFirst<GameGlobalManager>();
    const int burst = run ? run->ConsumePlayerNextShotBurstCount() : 1;
    co_await shots.RunShotGunShootFlow(ShotGunFireEffectContext::PlayerShootsPlayer, burst);
    if (victory.IsRequested()) {
        // The shot routine left the settlement (and the new box) to it.
        intents.ClearEnemyTurnIntentSequence();
        co_await victory.RunPendingVictorySettlementFlow();
    } else if (shots.ForcesTurnSwapAfterLastShot()) {
        co_await enemyTurn.RunForcedEnemyTurnAfterPlayerShot();
    }
}

eng::Routine PlayerShotFlow::RunShootEnemyFlow() {
    co_await shots.ReturnCameraToInitialPoseBeforePlayerShot();

    eng::Ref<GameGlobalManager> run = eng::FindFirst<GameGlobalManager>();
    const int burst = run ? run->ConsumePlayerNextShotBurstCount() : 1;
    co_await shots.RunShotGunShootFlow(ShotGunFireEffectContext::PlayerShootsEnemy, burst);

    if (victory.IsRequested()) {
        intents.ClearEnemyTurnIntentSequence();
        co_await victory.RunPendingVictorySettlementFlow();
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
