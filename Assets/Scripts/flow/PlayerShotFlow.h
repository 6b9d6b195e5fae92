#pragma once
// The player's two shot actions and the turn rule after them: keep the turn, hand it to the
// enemy, a forced enemy turn after an electric shell, or the settlement of a kill.
#include "core/Routine.h"

class EnemyIntentPlanner;
class EnemyTurnFlow;
class FlowNotifications;
class ShotRoutine;
class VictorySettlementFlow;

class PlayerShotFlow {
public:
    PlayerShotFlow(EnemyIntentPlanner& intents, FlowNotifications& notifications, ShotRoutine& shots, EnemyTurnFlow& enemyTurn,
                   VictorySettlementFlow& victory)
        : intents(intents), notifications(notifications), shots(shots), enemyTurn(enemyTurn), victory(victory) {}

    eng::Routine RunShootPlayerFlow();
    eng::Routine RunShootEnemyFlow();

private:
    EnemyIntentPlanner& intents;
    FlowNotifications& notifications;
    ShotRoutine& shots;
    EnemyTurnFlow& enemyTurn;
    VictorySettlementFlow& victory;
};
