// The enemy's announced turn, intent by intent.
#include "flow/EnemyTurnFlow.h"

#include "core/Engine.h"
#include "flow/AmmoSupplyFlow.h"
#include "flow/EnemyIntentPlanner.h"
#include "flow/FlowNotifications.h"
#include "flow/FlowStage.h"
#include "flow/ShotRoutine.h"
#include "flow/VictorySettlementFlow.h"
#include "run/GameGlobalManager.h"
#include "shotgun/ShotGunState.h"

// Plays the enemy's turn as a loop over its planned intents: peek at one, fire that shot, consume
// it, then hand the turn over or go on. A victory or an empty shotgun leaves through co_return,
// while the two normal ends break out of the loop and prepare the next plan. The forced variant
// draws a plan and shows the notification first, then runs the same loop.
bool EnemyTurnFlow::CanEnemyContinueShooting() const {
    return stage.Settings().shotGunState && stage.Settings().shotGunState->RemainingShellCount() > 0;
}

eng::Routine EnemyTurnFlow::RunForcedEnemyTurnAfterPlayerShot() {
    intents.PrepareForcedEnemyTurnIntentSequence();
    co_await notifications.RunEnemyTurnNotification();
    co_await RunEnemyTurnShotFlow();
}

eng::Routine EnemyTurnFlow::RunEnemyTurnShotFlow() {
    eng::Ref<GameGlobalManager> run = eng::FindFirst<GameGlobalManager>();
    // Leaves before the guard below exists, so neither the start nor the end event is published.
    if (!run) co_return;
    GameEventBus::Publish(EnemyTurnIntentSequenceExecutionChangedEvent(true));
    // The turn ends with Active = false whichever way it ends: normally, stopped or failing.
    struct EndOfTurn {
        ~EndOfTurn() { GameEventBus::Publish(EnemyTurnIntentSequenceExecutionChangedEvent(false)); }
    } endOfTurn;

    for (;;) {
        EnemyTurnIntent intent;
        // The run state is tested on each pass because it can be destroyed during the waits.
        // Losing it counts as having no intents left.
        if (!run || !run->TryPeekNextEnemyTurnIntent(intent)) {
            co_await notifications.RunPlayerTurnNotification();
            break;  // normal end
        }
        if (victory.IsRequested()) {
            co_await victory.RunSettlementAfterKill();
            co_return;
        }
        if (!CanEnemyContinueShooting()) {
            // The old plan goes with the spent shells; RunReloadFlow prepares the next one after
            // loading.
            intents.ClearEnemyTurnIntentSequence();
            co_await HandleEnemyTurnAmmoDepleted();
            co_return;
        }

        const bool atPlayer = intent == EnemyTurnIntent::ShootPlayer;
        if (atPlayer) {
            co_await RunEnemyShootPlayerFlow();
        } else {
            co_await RunEnemyShootEnemyFlow();
        }

        // Victory is tested before depletion, so a kill with the last shell leads to the
        // settlement.
        if (victory.IsRequested()) {
            co_await victory.RunSettlementAfterKill();
            co_return;
        }
        if (shots.IsShotGunDepletedAfterLastShot()) {
            // The shot routine already showed the empty shotgun and brought a new ammo box.
            intents.ClearEnemyTurnIntentSequence();
            co_return;
        }
        // Consumed only after the shot, so the intent stays at the front of the plan while its
        // shot plays.
        if (run) run->ConsumeNextEnemyTurnIntent();
        // A shot at the player ends the turn even if more intents are planned. A shot at itself
        // keeps it, unless the shot forces a swap.
        if (atPlayer || shots.ForcesTurnSwapAfterLastShot()) {
            co_await notifications.RunPlayerTurnNotification();
            break;  // normal end
        }
        // The enemy keeps the turn.
        EnemyTurnIntent next;
        const float delay = intents.Settings().enemyConsecutiveActionDelay;
        // The pause applies only when another intent follows; otherwise the next pass goes
        // straight to the player's turn message.
        if (run && run->TryPeekNextEnemyTurnIntent(next) && delay > 0.0f) co_await eng::WaitForSeconds(delay);
    }
    intents.PrepareEnemyTurnIntentSequence();
}

eng::Routine EnemyTurnFlow::RunEnemyShootPlayerFlow() {
    co_await shots.RunShotGunShootFlow(ShotGunFireEffectContext::EnemyShootsPlayer, 1);
}

eng::Routine EnemyTurnFlow::RunEnemyShootEnemyFlow() {
    co_await shots.RunShotGunShootFlow(ShotGunFireEffectContext::EnemyShootsEnemy, 1);
}

eng::Routine EnemyTurnFlow::HandleEnemyTurnAmmoDepleted() {
    co_await supply.RunResupplyAfterDepletion();
    // The resupply ends with the input still locked, so the lock is lifted here.
    stage.SetPlayerInputLocked(false);
}
