// The enemy's turn: it carries out the intents it announced, one shot at a time, and hands the
// turn back; forced turns after an electric shell; an empty shotgun during its turn.
#include "flow/GameFlowController.h"
#include "run/GameGlobalManager.h"
#include "shotgun/ShotGunState.h"
#include "core/Engine.h"

// Plays out the enemy's turn as a loop over intents held by the GameGlobalManager: peek the next
// one, fire through the shared shot routine, consume it, then decide who acts next. The shot
// routine reports back through shared members (lastFiredShellKind, shotGunDepletedAfterLastShot,
// victorySettlementRequested), so the loop reads them right after each shot. A turn that ends
// normally prepares a new sequence for the next one. A turn cut short by victory or an empty
// shotgun clears the sequence instead.
void GameFlowController::PrepareEnemyTurnIntentSequence() {
    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    if (!run) return;
    if (enemyActsAfterPlayerShootsEnemy) {
        run->PrepareEnemyTurnIntentSequence(enemyShootPlayerChance);
    } else {
        run->ClearEnemyTurnIntentSequence();
    }
}

// Skips the enemyActsAfterPlayerShootsEnemy check, so a forced turn has intents to carry out even
// when ordinary enemy turns are switched off.
void GameFlowController::PrepareForcedEnemyTurnIntentSequence() {
    if (GameGlobalManager* run = eng::FindFirst<GameGlobalManager>()) run->PrepareEnemyTurnIntentSequence(enemyShootPlayerChance);
}

void GameFlowController::ClearEnemyTurnIntentSequence() {
    if (GameGlobalManager* run = eng::FindFirst<GameGlobalManager>()) run->ClearEnemyTurnIntentSequence();
}

// A null shotGunState counts as empty, which sends the turn loop into the ammo supply branch.
bool GameFlowController::CanEnemyContinueShooting() const { return shotGunState && shotGunState->RemainingShellCount() > 0; }

eng::Routine GameFlowController::RunForcedEnemyTurnAfterPlayerShot() {
    // Replaces the announced sequence before the notification, because the shot flow takes its
    // first intent as soon as it starts.
    PrepareForcedEnemyTurnIntentSequence();
    co_await RunNotificationFlow(NotificationMessageKind::TurnChanged, turnChangedNotificationMessage);
    co_await RunEnemyTurnShotFlow();
}

eng::Routine GameFlowController::RunEnemyTurnShotFlow() {
    eng::Ref<GameGlobalManager> run = eng::FindFirst<GameGlobalManager>();
    if (!run) co_return;
    GameEventBus::Publish(EnemyTurnIntentSequenceExecutionChangedEvent(true));
    // The turn ends with Active = false whichever way it ends: normally, stopped or failing.
    struct EndOfTurn {
        ~EndOfTurn() { GameEventBus::Publish(EnemyTurnIntentSequenceExecutionChangedEvent(false)); }
    } endOfTurn;

    for (;;) {
        EnemyTurnIntent intent;
        // run is tested again on each pass because the manager may be destroyed while a shot or
        // delay is awaited. With no intent left, the turn passes to the player.
        if (!run || !run->TryPeekNextEnemyTurnIntent(intent)) {
            co_await RunNotificationFlow(NotificationMessageKind::TurnChanged, playerTurnChangedNotificationMessage);
            break;  // normal end
        }
        // Victory is tested before ammo, so a fight that is already won settles without a new ammo
        // box being dropped first.
        if (victorySettlementRequested) {
            ClearEnemyTurnIntentSequence();
            co_await RunPendingVictorySettlementFlow();
            co_return;
        }
        if (!CanEnemyContinueShooting()) {
            ClearEnemyTurnIntentSequence();
            co_await HandleEnemyTurnAmmoDepleted();
            co_return;
        }

        const bool atPlayer = intent == EnemyTurnIntent::ShootPlayer;
        if (atPlayer) {
            co_await RunEnemyShootPlayerFlow();
        } else {
            co_await RunEnemyShootEnemyFlow();
        }

        if (victorySettlementRequested) {
            ClearEnemyTurnIntentSequence();
            co_await RunPendingVictorySettlementFlow();
            co_return;
        }
        if (shotGunDepletedAfterLastShot) {
            // The shot routine already showed the empty shotgun and brought a new ammo box.
            ClearEnemyTurnIntentSequence();
            co_return;
        }
        // Consumed after the shot rather than before it, so the intent stays at the head of the
        // sequence while it is being carried out.
        if (run) run->ConsumeNextEnemyTurnIntent();
        // A shot at the player ends the turn whatever the shell was. A shot at itself ends it just
        // when the fired shell forces a swap, otherwise the loop goes on to the next intent.
        if (atPlayer || ShotGunShellRules::ForcesTurnSwap(lastFiredShellKind)) {
            co_await RunNotificationFlow(NotificationMessageKind::TurnChanged, playerTurnChangedNotificationMessage);
            break;  // normal end
        }
        // The enemy keeps the turn.
        EnemyTurnIntent next;
        // Without a following intent the pause is skipped, and the next pass hands the turn over
        // at once.
        if (run && run->TryPeekNextEnemyTurnIntent(next) && enemyConsecutiveActionDelay > 0.0f)
            co_await eng::WaitForSeconds(enemyConsecutiveActionDelay);
    }
    // Reached just through the two breaks above; each co_return leaves the sequence cleared.
    PrepareEnemyTurnIntentSequence();
}

eng::Routine GameFlowController::RunEnemyShootPlayerFlow() {
    co_await RunShotGunShootFlow(ShotParametersFor(ShotGunFireEffectContext::EnemyShootsPlayer, 1));
}

eng::Routine GameFlowController::RunEnemyShootEnemyFlow() {
    co_await RunShotGunShootFlow(ShotParametersFor(ShotGunFireEffectContext::EnemyShootsEnemy, 1));
}

// The supply flow leaves state on one of its own steps, so Gameplay has to be restored here before
// input is unlocked.
eng::Routine GameFlowController::HandleEnemyTurnAmmoDepleted() {
    co_await RunNotificationFlow(NotificationMessageKind::AmmoDepleted, ammoDepletedNotificationMessage);
    co_await RunAmmoBoxSupplyFlow();
    state = GameFlowState::Gameplay;
    SetPlayerInputLocked(false);
}
