#pragma once
// The enemy's announced intents as the flow draws, forces and clears them (the run state keeps them).

struct EnemyTurnSettings {
    bool enemyActsAfterPlayerShootsEnemy = true;
    float enemyShootPlayerChance = 0.5f;
    float enemyConsecutiveActionDelay = 0.6f;
};

class EnemyIntentPlanner {
public:
    explicit EnemyIntentPlanner(const EnemyTurnSettings& settings) : settings(settings) {}

    const EnemyTurnSettings& Settings() const { return settings; }
    // After a reload and at the normal end of an enemy turn.
    void PrepareEnemyTurnIntentSequence();
    // A forced turn draws its plan whether or not the enemy acts after the player's shots.
    void PrepareForcedEnemyTurnIntentSequence();
    void ClearEnemyTurnIntentSequence();

private:
    const EnemyTurnSettings& settings;
};
