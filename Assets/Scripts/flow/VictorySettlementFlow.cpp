// The victory settlement and the arrival of the next enemy.
#include "flow/VictorySettlementFlow.h"

#include "core/Engine.h"
#include "core/Text.h"
#include "enemy/EnemyAnimationController.h"
#include "enemy/EnemyTraitController.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "flow/AmmoSupplyFlow.h"
#include "flow/EnemyIntentPlanner.h"
#include "flow/FlowNotifications.h"
#include "flow/FlowStage.h"
#include "run/GameGlobalManager.h"
#include "shotgun/ShotGunState.h"
#include "sound/SoundEffectManager.h"

// The request is taken back before the settlement starts, not after it, so a request made while
// the settlement runs stays set for a later call. With nothing requested the routine ends at once.
eng::Routine VictorySettlementFlow::RunPendingVictorySettlementFlow() {
    if (!victorySettlementRequested) co_return;
    victorySettlementRequested = false;
    co_await RunVictorySettlementFlow();
}

// The intents go before the request is looked at, so they are cleared even when no settlement is
// pending.
eng::Routine VictorySettlementFlow::RunSettlementAfterKill() {
    intents.ClearEnemyTurnIntentSequence();
    co_await RunPendingVictorySettlementFlow();
}

eng::Routine VictorySettlementFlow::RunVictorySettlementFlow() {
    // The flag is raised before the first wait, so a second call made while this one is waiting
    // finds it set and ends without showing the settlement twice.
    if (victorySettlementRunning) co_return;
    victorySettlementRunning = true;
    stage.SetState(GameFlowState::VictorySettlement);
    stage.SetPlayerInputLocked(true);
    stage.HideFocusActions();
    if (settings.victorySettlementDelay > 0.0f) co_await eng::WaitForSeconds(settings.victorySettlementDelay);

    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    // The reward is kept as a copy from before the level change, so the started and completed
    // events carry the same one. Without a manager it is a default reward.
    const VictoryRewardInfo reward = run ? run->LastVictoryReward() : VictoryRewardInfo();
    const std::string message;
    GameEventBus::Publish(VictorySettlementFlowStartedEvent(reward, message));
    GameEventBus::Publish(NotificationFlowStartedEvent(NotificationMessageKind::Victory, message));

    eng::Transform* camera = stage.CameraTransform();
    // Without a camera just the move to the screen and its arrival event drop out; the
    // notification, the waits and the next level still run.
    if (camera) {
        stage.SetCameraLookExternal(true);
        co_await notifications.MoveCameraToScreen(camera);
        GameEventBus::Publish(NotificationCameraArrivedEvent(NotificationMessageKind::Victory, message));
    }
    notifications.DisplayVictoryNotification(reward);
    if (settings.victorySettlementDisplayDuration > 0.0f) co_await eng::WaitForSeconds(settings.victorySettlementDisplayDuration);

    co_await RunNextLevelFlow();

    // The camera is asked for again because the whole level change lies between; the pointer from
    // before those waits may no longer hold.
    if ((camera = stage.CameraTransform())) {
        co_await notifications.ReturnCameraToRest(camera);
        stage.ResetCameraLookAndRelease();
    }
    notifications.RestoreRegularNotification();
    // Input, state and the running flag are all back to normal before the completed events go out,
    // so a handler that asks IsRunning() gets false and may start something new.
    stage.SetPlayerInputLocked(false);
    stage.SetState(GameFlowState::Gameplay);
    victorySettlementRunning = false;
    GameEventBus::Publish(NotificationFlowCompletedEvent(NotificationMessageKind::Victory, message));
    GameEventBus::Publish(VictorySettlementFlowCompletedEvent(reward, message));
}

eng::Routine VictorySettlementFlow::RunNextLevelFlow() {
    stage.SetState(GameFlowState::NextLevelTransition);
    notifications.DisplayNotification(settings.cleaningSceneNotificationMessage);

    eng::Ref<EnemyAnimationController> animation = settings.currentEnemyAnimation;
    if (!animation) animation = eng::FindFirst<EnemyAnimationController>();
    eng::Ref<eng::GameObject> oldEnemy;
    if (animation) {
        // The trait controller at or above the animation marks the enemy's root, inactive objects
        // included. Destroying that root takes the whole enemy along; without a controller the
        // animation's own object stands for the enemy.
        EnemyTraitController* traits = animation->GetGameObject().GetComponentInParent<EnemyTraitController>(true);
        oldEnemy = traits ? &traits->GetGameObject() : &animation->GetGameObject();
    }

    // Traits are cleared while the enemy is still there to search. The visuals after them are
    // cleared across the whole scene, not just below this enemy.
    if (oldEnemy)
        for (EnemyTraitController* traits : oldEnemy->GetComponentsInChildren<EnemyTraitController>(true)) traits->ClearActiveTraits();
    for (EnemyTraitVisualSpawner* visuals : eng::FindAll<EnemyTraitVisualSpawner>()) visuals->ClearVisuals();

    if (animation) co_await animation->PlayDeathDragAndWait();
    // The drag takes time, so the reference is tested again: it is empty if the enemy was
    // destroyed meanwhile.
    if (oldEnemy) eng::Destroy(oldEnemy.Get());

    co_await PlaySoundAndWait(settings.knockDoorSoundId);
    co_await PlaySoundAndWait(settings.walkSoundId);
    co_await PlaySoundAndWait(settings.sitDownSoundId);

    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    SpawnNextEnemy(run ? run->CurrentLevel() : 1);
    // The manager is looked up afresh after the spawn event has run its handlers. The maximum
    // health is read at this point too, so a change those handlers made to it is included.
    if ((run = eng::FindFirst<GameGlobalManager>())) {
        run->SetCharacterHealth(GameCharacter::Enemy, run->EnemyMaxHealth());
        run->ResetDeathResolution();
    }

    notifications.DisplayNotification(settings.newRoundNotificationMessage);
    if (settings.newRoundDisplayDuration > 0.0f) co_await eng::WaitForSeconds(settings.newRoundDisplayDuration);
    // The gun is emptied before the new box arrives, so no shell of the last level is left in it
    // when the supply starts.
    ClearShotGunForNextLevel();
    co_await supply.RunAmmoBoxSupplyFlow();
}

// With a manager the routine waits as long as the sound reports to last, and goes straight on for
// zero or less. Without one the sound is requested by event and not waited for.
eng::Routine VictorySettlementFlow::PlaySoundAndWait(const std::string& soundId) {
    if (SoundEffectManager* sounds = SoundEffectManager::Instance()) {
        const float duration = sounds->PlayAndGetDuration(soundId);
        if (duration > 0.0f) co_await eng::WaitForSeconds(duration);
    } else if (!eng::IsNullOrWhiteSpace(soundId)) {
        GameEventBus::Publish(SoundEffectRequestedEvent(soundId));
    }
}

void VictorySettlementFlow::ClearShotGunForNextLevel() {
    if (ShotGunState* gun = stage.FindShotGunState()) gun->ClearLoaded();
    // After a kill the intents are already gone, but a settlement started through
    // RunPendingVictorySettlementFlow() alone has not cleared them.
    intents.ClearEnemyTurnIntentSequence();
}

// An enemy already in the scene is adopted with the health it has; the restore is reached for a
// newly spawned one alone.
void VictorySettlementFlow::EnsureCurrentEnemy() {
    if (!settings.currentEnemyAnimation) settings.currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();
    if (settings.currentEnemyAnimation) return;
    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    SpawnNextEnemy(run ? run->CurrentLevel() : 1);
    if (run) run->RestoreCharacterHealth(GameCharacter::Enemy);
}

void VictorySettlementFlow::SpawnNextEnemy(int level) {
    // Emptied first, so that a reference found after the event was set by a handler, for instance
    // through RememberSpawnedEnemy(). If it is still empty, the scene is searched.
    settings.currentEnemyAnimation = nullptr;
    GameEventBus::Publish(EnemySpawnRequestedEvent(level, settings.enemySpawnParent));
    if (!settings.currentEnemyAnimation) settings.currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();
}

void VictorySettlementFlow::RememberSpawnedEnemy(const EnemySpawnedEvent& event) {
    if (eng::GameObject* enemy = event.Enemy.Get()) {
        // A controller on the enemy's own object wins over one further down, where inactive
        // children count too. An event whose enemy is gone falls back to a search of the scene.
        settings.currentEnemyAnimation = enemy->GetComponent<EnemyAnimationController>();
        if (!settings.currentEnemyAnimation)
            settings.currentEnemyAnimation = enemy->GetComponentInChildren<EnemyAnimationController>(true);
    } else {
        settings.currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();
    }
}
