#pragma once
// A won level: the settlement on the table screen, the old enemy dragged away, the next one sat
// down, and a new ammo box. Also keeps track of the enemy at the table.
#include <string>

#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Routine.h"

class AmmoSupplyFlow;
class EnemyAnimationController;
class EnemyIntentPlanner;
class FlowNotifications;
class FlowStage;

struct VictorySettings {
    // --- Victory settlement ---
    float victorySettlementDelay = 1.0f;
    float victorySettlementDisplayDuration = 1.6f;

    // --- Next level flow ---
    eng::Ref<EnemyAnimationController> currentEnemyAnimation;
    eng::Ref<eng::Transform> enemySpawnParent;
    std::string cleaningSceneNotificationMessage = "正在清理现场";
    std::string newRoundNotificationMessage = "新的一轮";
    std::string knockDoorSoundId;
    std::string walkSoundId;
    std::string sitDownSoundId;
    float newRoundDisplayDuration = 1.2f;
};

class VictorySettlementFlow {
public:
    VictorySettlementFlow(VictorySettings& settings, FlowStage& stage, FlowNotifications& notifications, AmmoSupplyFlow& supply,
                          EnemyIntentPlanner& intents)
        : settings(settings), stage(stage), notifications(notifications), supply(supply), intents(intents) {}

    bool IsRequested() const { return victorySettlementRequested; }
    bool IsRunning() const { return victorySettlementRunning; }
    void Request() { victorySettlementRequested = true; }
    void Reset() {
        victorySettlementRunning = false;
        victorySettlementRequested = false;
    }

    eng::Routine RunPendingVictorySettlementFlow();
    // After a shot that killed the enemy: its announced intents go, the settlement runs.
    eng::Routine RunSettlementAfterKill();

    // The current level's enemy sits at the table, spawned if the scene has none.
    void EnsureCurrentEnemy();
    void SpawnNextEnemy(int level);
    void RememberSpawnedEnemy(const EnemySpawnedEvent& event);

private:
    eng::Routine RunVictorySettlementFlow();
    eng::Routine RunNextLevelFlow();
    eng::Routine PlaySoundAndWait(const std::string& soundId);
    void ClearShotGunForNextLevel();

    VictorySettings& settings;
    FlowStage& stage;
    FlowNotifications& notifications;
    AmmoSupplyFlow& supply;
    EnemyIntentPlanner& intents;
    bool victorySettlementRunning = false;
    bool victorySettlementRequested = false;
};
