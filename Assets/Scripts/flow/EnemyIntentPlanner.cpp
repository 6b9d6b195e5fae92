// Drawing and clearing the enemy's intents through the run state.
#include "flow/EnemyIntentPlanner.h"

#include "core/Engine.h"
#include "run/GameGlobalManager.h"

// Decides whether the enemy gets a plan of intents and passes the request to the run state, which
// is looked up on each call; without one nothing happens. The normal path draws or clears
// depending on the settings, while the forced path draws regardless.
void EnemyIntentPlanner::PrepareEnemyTurnIntentSequence() {
    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    if (!run) return;
    if (settings.enemyActsAfterPlayerShootsEnemy) {
        run->PrepareEnemyTurnIntentSequence(settings.enemyShootPlayerChance);
    } else {
        // Drops a plan left from a forced turn, so it is not carried into a later one.
        run->ClearEnemyTurnIntentSequence();
    }
}

void EnemyIntentPlanner::PrepareForcedEnemyTurnIntentSequence() {
    if (GameGlobalManager* run = eng::FindFirst<GameGlobalManager>()) run->PrepareEnemyTurnIntentSequence(settings.enemyShootPlayerChance);
}

void EnemyIntentPlanner::ClearEnemyTurnIntentSequence() {
    if (GameGlobalManager* run = eng::FindFirst<GameGlobalManager>()) run->ClearEnemyTurnIntentSequence();
}
