#pragma once
// The enemy's turn: it carries out the intents it announced, one shot at a time, and hands the
// turn back; forced turns after an electric shell; an empty shotgun during its turn.
#include "core/Routine.h"

class AmmoSupplyFlow;
class EnemyIntentPlanner;
class FlowNotifications;
class FlowStage;
class ShotRoutine;
class VictorySettlementFlow;

class EnemyTurnFlow {
public:
    EnemyTurnFlow(FlowStage& stage, EnemyIntentPlanner& intents, FlowNotifications& notifications, ShotRoutine& shots,
                  VictorySettlementFlow& victory, AmmoSupplyFlow& supply)
        : stage(stage), intents(intents), notifications(notifications), shots(shots), victory(victory), supply(supply) {}

    eng::Routine RunForcedEnemyTurnAfterPlayerShot();
    eng::Routine RunEnemyTurnShotFlow();

private:
    bool CanEnemyContinueShooting() const;
    eng::Routine RunEnemyShootPlayerFlow();
    eng::Routine RunEnemyShootEnemyFlow();
    eng::Routine HandleEnemyTurnAmmoDepleted();

    FlowStage& stage;
    EnemyIntentPlanner& intents;
    FlowNotifications& notifications;
    ShotRoutine& shots;
    VictorySettlementFlow& victory;
    AmmoSupplyFlow& supply;
};
