// Notifications on the table screen, the victory settlement and the arrival of the next enemy.
#include "enemy/EnemyAnimationController.h"
#include "enemy/EnemyTraitController.h"
#include "enemy/EnemyTraitVisualSpawner.h"
#include "flow/GameFlowController.h"
#include "run/GameGlobalManager.h"
#include "screens/NotificationScreenController.h"
#include "shotgun/ShotGunState.h"
#include "sound/SoundEffectManager.h"
#include "core/Engine.h"
#include "core/Text.h"

// Runs three timed sequences at the table: a plain notification, the settlement after the enemy's
// first death, and the change to the next enemy. A death only raises a request; the settlement
// starts at once if no action flow is running, otherwise the request stays set until
// RunPendingVictorySettlementFlow is awaited. The settlement shows the reward, awaits
// RunNextLevelFlow in its middle, and then brings the camera back and sets the state to Gameplay.
// Both notification and settlement publish a start and a completion event, with or without a
// camera.
eng::Routine GameFlowController::RunNotificationFlow(NotificationMessageKind kind, std::string message) {
    GameEventBus::Publish(NotificationFlowStartedEvent(kind, message));
    eng::Transform* camera = CameraTransform();
    if (!camera) {
        DisplayNotification(message);
        if (notificationDisplayDuration > 0.0f) co_await eng::WaitForSeconds(notificationDisplayDuration);
    } else {
        // Saved before the move, so the camera can go back to wherever it was; the settlement
        // returns to the initial pose instead.
        const eng::Vec3 returnPosition = camera->Position();
        const eng::Quat returnRotation = camera->Rotation();
        SetPlayerInputLocked(true);
        HideFocusActions();
        SetCameraLookExternal(true);
        co_await TweenTransform(camera, notificationCameraPosition, eng::Euler(notificationCameraEulerAngles), eng::Vec3(1.0f),
                                notificationCameraMoveDuration, false, &notificationTransitionCurve);
        GameEventBus::Publish(NotificationCameraArrivedEvent(kind, message));
        DisplayNotification(message);
        if (notificationDisplayDuration > 0.0f) co_await eng::WaitForSeconds(notificationDisplayDuration);
        // With the return switched off the camera stays at the notification pose, but look control
        // and input are still given back below.
        if (returnCameraAfterNotification)
            co_await TweenTransform(camera, returnPosition, returnRotation, eng::Vec3(1.0f), notificationCameraReturnDuration, false,
                                    &notificationTransitionCurve);
        SetCameraLookExternal(false);
        SetPlayerInputLocked(false);
    }
    RestoreRegularNotification();
    GameEventBus::Publish(NotificationFlowCompletedEvent(kind, message));
}

void GameFlowController::HandleCharacterDied(const CharacterDiedEvent& event) {
    if (event.Character != GameCharacter::Enemy || !event.IsFirstDeath || gameEnded) return;
    // Raised before the check for a running action flow, so a kill in the middle of a shot is
    // remembered and can be settled when that flow is ready.
    victorySettlementRequested = true;
    ClearEnemyTurnIntentSequence();
    if (!IsActionFlowRunning()) StartVictorySettlementRoutine();
}

void GameFlowController::StartVictorySettlementRoutine() {
    // The handle covers a settlement started here, the flag also one that another routine awaits
    // directly.
    if (victorySettlementRunning || victorySettlementRoutine) return;
    victorySettlementRoutine = StartRoutine(RunVictorySettlementRoutine());
}

eng::Routine GameFlowController::RunVictorySettlementRoutine() {
    co_await RunPendingVictorySettlementFlow();
    // Emptied at the end so that the guard in StartVictorySettlementRoutine lets the next enemy's
    // death through.
    victorySettlementRoutine.Clear();
}

eng::Routine GameFlowController::RunPendingVictorySettlementFlow() {
    if (!victorySettlementRequested) co_return;
    // Cleared before the wait, not after it, so a request raised while the settlement runs is not
    // wiped out.
    victorySettlementRequested = false;
    co_await RunVictorySettlementFlow();
}

eng::Routine GameFlowController::RunVictorySettlementFlow() {
    if (victorySettlementRunning) co_return;
    victorySettlementRunning = true;
    state = GameFlowState::VictorySettlement;
    SetPlayerInputLocked(true);
    HideFocusActions();
    if (victorySettlementDelay > 0.0f) co_await eng::WaitForSeconds(victorySettlementDelay);

    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    // A local copy: the completion event at the end carries the same reward as the start event,
    // even though the run moves to the next enemy in between. Without a run manager the reward is
    // a default one.
    const VictoryRewardInfo reward = run ? run->LastVictoryReward() : VictoryRewardInfo();
    const std::string message;
    GameEventBus::Publish(VictorySettlementFlowStartedEvent(reward, message));
    GameEventBus::Publish(NotificationFlowStartedEvent(NotificationMessageKind::Victory, message));

    eng::Transform* camera = CameraTransform();
    if (camera) {
        SetCameraLookExternal(true);
        co_await TweenTransform(camera, notificationCameraPosition, eng::Euler(notificationCameraEulerAngles), eng::Vec3(1.0f),
                                notificationCameraMoveDuration, false, &notificationTransitionCurve);
        GameEventBus::Publish(NotificationCameraArrivedEvent(NotificationMessageKind::Victory, message));
    }
    DisplayVictoryNotification(reward);
    if (victorySettlementDisplayDuration > 0.0f) co_await eng::WaitForSeconds(victorySettlementDisplayDuration);

    co_await RunNextLevelFlow();

    // Looked up again because the pointer from before the next-level flow may be stale after so
    // many waits.
    if ((camera = CameraTransform())) {
        co_await TweenTransform(camera, initialCameraPosition, initialCameraRotation, eng::Vec3(1.0f), notificationCameraReturnDuration,
                                false, &notificationTransitionCurve);
        ResetCameraLookAndRelease();
    }
    RestoreRegularNotification();
    SetPlayerInputLocked(false);
    // State and running flag are restored before the completion events, so their handlers already
    // see normal gameplay.
    state = GameFlowState::Gameplay;
    victorySettlementRunning = false;
    GameEventBus::Publish(NotificationFlowCompletedEvent(NotificationMessageKind::Victory, message));
    GameEventBus::Publish(VictorySettlementFlowCompletedEvent(reward, message));
}

eng::Routine GameFlowController::RunNextLevelFlow() {
    state = GameFlowState::NextLevelTransition;
    DisplayNotification(cleaningSceneNotificationMessage);

    eng::Ref<EnemyAnimationController> animation = currentEnemyAnimation;
    if (!animation) animation = eng::FindFirst<EnemyAnimationController>();
    eng::Ref<eng::GameObject> oldEnemy;
    if (animation) {
        // The object with the trait controller counts as the enemy's root, since the animation may
        // sit on a child; without such a controller the animation's own object is removed.
        EnemyTraitController* traits = animation->GetGameObject().GetComponentInParent<EnemyTraitController>(true);
        oldEnemy = traits ? &traits->GetGameObject() : &animation->GetGameObject();
    }

    if (oldEnemy)
        for (EnemyTraitController* traits : oldEnemy->GetComponentsInChildren<EnemyTraitController>(true)) traits->ClearActiveTraits();
    // Searched in the whole scene, not just below the old enemy.
    for (EnemyTraitVisualSpawner* visuals : eng::FindAll<EnemyTraitVisualSpawner>()) visuals->ClearVisuals();

    // Awaited before the destruction, because the animation belongs to the object that is about to
    // go.
    if (animation) co_await animation->PlayDeathDragAndWait();
    if (oldEnemy) eng::Destroy(oldEnemy.Get());

    // The sounds play one after another, and the next enemy appears only after the last wait.
    co_await PlaySoundAndWait(knockDoorSoundId);
    co_await PlaySoundAndWait(walkSoundId);
    co_await PlaySoundAndWait(sitDownSoundId);

    GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
    SpawnNextEnemy(run ? run->CurrentLevel() : 1);
    // Fetched again after the spawn; without a run manager both the health reset and the death
    // reset are skipped.
    if ((run = eng::FindFirst<GameGlobalManager>())) {
        run->SetCharacterHealth(GameCharacter::Enemy, run->EnemyMaxHealth());
        run->ResetDeathResolution();
    }

    DisplayNotification(newRoundNotificationMessage);
    if (newRoundDisplayDuration > 0.0f) co_await eng::WaitForSeconds(newRoundDisplayDuration);
    // Shells left from the last enemy are removed before the new box arrives, so the two loads do
    // not mix.
    ClearShotGunForNextLevel();
    co_await RunAmmoBoxSupplyFlow();
}

// With a sound manager this waits for the length it reports, and a length of zero or less means no
// wait. Without one it only publishes a request and returns at once, as no length is known.
eng::Routine GameFlowController::PlaySoundAndWait(const std::string& soundId) {
    if (SoundEffectManager* sounds = SoundEffectManager::Instance()) {
        const float duration = sounds->PlayAndGetDuration(soundId);
        if (duration > 0.0f) co_await eng::WaitForSeconds(duration);
    } else if (!eng::IsNullOrWhiteSpace(soundId)) {
        GameEventBus::Publish(SoundEffectRequestedEvent(soundId));
    }
}

void GameFlowController::ClearShotGunForNextLevel() {
    if (!shotGunState) shotGunState = eng::FindFirst<ShotGunState>();
    if (shotGunState) shotGunState->ClearLoaded();
    ClearEnemyTurnIntentSequence();
}

// Without a screen the text is dropped, while the calling flows keep their waits and events.
void GameFlowController::DisplayNotification(const std::string& message) {
    if (notificationScreen) notificationScreen->Show(message);
}

void GameFlowController::DisplayVictoryNotification(const VictoryRewardInfo& reward) {
    if (notificationScreen) notificationScreen->ShowVictory(reward);
}

void GameFlowController::RestoreRegularNotification() {
    if (notificationScreen) notificationScreen->ShowRegular();
}
