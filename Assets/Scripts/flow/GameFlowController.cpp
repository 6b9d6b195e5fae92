// Creation, the start screen, the game routine, input locking, action exclusivity, the end of
// the game and the transform movements every flow uses.
#include "flow/GameFlowController.h"

#include "props/AmmoBoxAnimator.h"
#include "data/LevelDataGate.h"
#include "shotgun/BulletSpawner.h"
#include "enemy/EnemyAnimationController.h"
#include "interaction/FocusableObject.h"
#include "run/GameGlobalManager.h"
#include "interaction/InteractionUIController.h"
#include "camera/LimitedCameraLook.h"
#include "screens/MainPanelView.h"
#include "screens/NotificationScreenController.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "shotgun/ShotGunState.h"
#include "camera/WASDCameraMovement.h"
#include "core/Engine.h"
#include "core/Log.h"
#include "tween/TweenSystem.h"
#include "ui/Button.h"

namespace {

bool IsExitButtonName(const std::string& name) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s;
    };
    const std::string n = lower(name);
    return n == "exit" || n == "quit";
}

}  // namespace

const char* ToString(GameFlowController::GameFlowState state) {
    using S = GameFlowController::GameFlowState;
    switch (state) {
        case S::NotStarted: return "NotStarted";
        case S::InputLocked: return "InputLocked";
        case S::AmmoBoxFalling: return "AmmoBoxFalling";
        case S::SpawningBullets: return "SpawningBullets";
        case S::OpeningAmmoBox: return "OpeningAmmoBox";
        case S::Gameplay: return "Gameplay";
        case S::VictorySettlement: return "VictorySettlement";
        case S::NextLevelTransition: return "NextLevelTransition";
    }
    return "Unknown";
}

// ---------------------------------------------------------------------------------------------
// Creation and activation

void GameFlowController::Awake() {
    if (!cameraMovement) cameraMovement = eng::FindFirst<WASDCameraMovement>();
    if (!cameraLook) cameraLook = eng::FindFirst<LimitedCameraLook>();
    if (!shotGunState) shotGunState = eng::FindFirst<ShotGunState>();

    if (!shotGunFocus) {
        if (shotGun) {
            eng::GameObject& gun = shotGun->GetGameObject();
            shotGunFocus = gun.GetComponent<FocusableObject>();
            if (!shotGunFocus) shotGunFocus = gun.AddComponent<FocusableObject>();
        } else if (shotGunState) {
            shotGunFocus = shotGunState->GetComponent<FocusableObject>();
        }
        if (!shotGunFocus) shotGunFocus = eng::FindFirst<FocusableObject>();
    }
    if (!shotGun) {
        if (shotGunFocus && shotGunFocus->target) {
            shotGun = shotGunFocus->target;
        } else if (shotGunState) {
            shotGun = &shotGunState->GetTransform();
        }
    }
    if (!shotGunState && shotGun) {
        eng::GameObject& gun = shotGun->GetGameObject();
        shotGunState = gun.GetComponent<ShotGunState>();
        if (!shotGunState) shotGunState = gun.AddComponent<ShotGunState>();
    }

    if (!interactionUI) interactionUI = eng::FindFirst<InteractionUIController>();
    if (!mainPanelRoot)
        if (MainPanelView* panel = eng::FindFirst<MainPanelView>(true)) mainPanelRoot = &panel->GetGameObject();
    if (!quitGameButton && startGameUIRoot) {
        for (eng::Button* button : startGameUIRoot->GetComponentsInChildren<eng::Button>(true)) {
            if (IsExitButtonName(button->GetName())) {
                quitGameButton = button;
                break;
            }
        }
    }
    if (!bulletSpawner) bulletSpawner = eng::FindFirst<BulletSpawner>();
    if (!notificationScreen) notificationScreen = eng::FindFirst<NotificationScreenController>();
    if (!currentEnemyAnimation) currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();

    if (shotGun) {
        eng::GameObject& gun = shotGun->GetGameObject();
        auto ensure = [&gun](auto& field) {
            using T = std::remove_pointer_t<decltype(field.Get())>;
            if (field) return;
            field = gun.GetComponent<T>();
            if (!field) field = gun.AddComponent<T>();
        };
        ensure(shotGunReloadAnimator);
        ensure(shotGunShootPlayerAnimator);
        ensure(shotGunShootEnemyAnimator);
    }

    if (eng::Transform* camera = CameraTransform()) {
        initialCameraPosition = camera->Position();
        initialCameraRotation = camera->Rotation();
    }
    if (shotGun) {
        initialShotGunPosition = shotGun->Position();
        initialShotGunRotation = shotGun->Rotation();
        initialShotGunScale = shotGun->LocalScale();
    }
}

void GameFlowController::OnEnable() {
    if (startGameButton) startGameButton->onClick.AddListener(this, &GameFlowController::BeginGameFromStartScreen);
    if (quitGameButton) quitGameButton->onClick.AddListener(this, &GameFlowController::QuitGame);
    reloadButtonClickedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleReloadButtonClicked);
    shootPlayerButtonClickedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleShootPlayerButtonClicked);
    shootEnemyButtonClickedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleShootEnemyButtonClicked);
    revealCurrentShellConsumedSubscription =
        GameEventBus::Subscribe(this, &GameFlowController::HandleRevealCurrentShotGunShellConsumed);
    ejectCurrentShellRequestedSubscription =
        GameEventBus::Subscribe(this, &GameFlowController::HandleEjectCurrentShotGunShellRequested);
    focusedTargetRemovedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleFocusedTargetRemoved);
    characterDiedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleCharacterDied);
    enemySpawnedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleEnemySpawned);
    gameEndedSubscription = GameEventBus::Subscribe(this, &GameFlowController::HandleGameEnded);
}

void GameFlowController::OnDisable() {
    if (startGameButton) startGameButton->onClick.RemoveListener(this, &GameFlowController::BeginGameFromStartScreen);
    if (quitGameButton) quitGameButton->onClick.RemoveListener(this, &GameFlowController::QuitGame);
    reloadButtonClickedSubscription.Dispose();
    shootPlayerButtonClickedSubscription.Dispose();
    shootEnemyButtonClickedSubscription.Dispose();
    revealCurrentShellConsumedSubscription.Dispose();
    ejectCurrentShellRequestedSubscription.Dispose();
    focusedTargetRemovedSubscription.Dispose();
    characterDiedSubscription.Dispose();
    enemySpawnedSubscription.Dispose();
    gameEndedSubscription.Dispose();
    activeTransformTween.Kill();
    activeTransformTween = {};
}

void GameFlowController::Start() {
    SetUpInitialView();
    if (!startFlowOnStart) return;
    const bool useStartScreen = useStartGameFlow && (startGameUIRoot || startGameButton);
    if (useStartScreen) {
        StartStartGameFlow();
    } else {
        StartGameFlow(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Start screen

void GameFlowController::SetUpInitialView() {
    const bool useStartScreen = useStartGameFlow && (startGameUIRoot || startGameButton);
    if (!useStartScreen) {
        SetStartScreenVisible(false);
        SetMainPanelVisible(true);
        return;
    }
    SetStartScreenVisible(true);
    SetMainPanelVisible(false);
    eng::Transform* camera = CameraTransform();
    if (camera && startGameCameraPose) {
        SetCameraLookExternal(true);
        camera->SetPositionAndRotation(startGameCameraPose->Position(), startGameCameraPose->Rotation());
    }
}

void GameFlowController::SetStartScreenVisible(bool visible) {
    if (startGameUIRoot) {
        startGameUIRoot->SetActive(visible);
    } else {
        if (startGameButton) startGameButton->GetGameObject().SetActive(visible);
        if (quitGameButton) quitGameButton->GetGameObject().SetActive(visible);
    }
    RefreshStartScreenButtons();
}

void GameFlowController::RefreshStartScreenButtons() {
    const bool shown = startGameUIRoot ? startGameUIRoot->ActiveSelf()
                                       : (startGameButton && startGameButton->GetGameObject().ActiveSelf());
    const bool interactable = shown && !startGameFlowRunning && !gameStartedFromStartScreen;
    if (startGameButton) startGameButton->SetInteractable(interactable && LevelDataGate::AllowsRunStart());
    if (quitGameButton) quitGameButton->SetInteractable(interactable);
}

void GameFlowController::SetMainPanelVisible(bool visible) {
    if (mainPanelRoot) mainPanelRoot->SetActive(visible);
}

void GameFlowController::QuitGame() { eng::Application::Quit(); }

void GameFlowController::StartStartGameFlow() {
    if (gameStartedFromStartScreen || startGameFlowRunning) return;
    SetPlayerInputLocked(true);
    SetStartScreenVisible(true);
    SetMainPanelVisible(false);
    SetCameraLookExternal(true);
}

void GameFlowController::BeginGameFromStartScreen() {
    if (gameStartedFromStartScreen || startGameFlowRunning || !LevelDataGate::AllowsRunStart()) return;
    StartRoutine(RunStartGameFlow());
}

eng::Routine GameFlowController::RunStartGameFlow() {
    startGameFlowRunning = true;
    SetPlayerInputLocked(true);
    SetStartScreenVisible(false);
    if (eng::Transform* camera = CameraTransform()) {
        SetCameraLookExternal(true);
        Pose pose{initialCameraPosition, initialCameraRotation};
        if (defaultGameCameraPose) pose = {defaultGameCameraPose->Position(), defaultGameCameraPose->Rotation()};
        co_await TweenTransform(camera, pose.position, pose.rotation, eng::Vec3(1.0f), startGameCameraMoveDuration, false,
                                &startGameCameraMoveCurve);
        initialCameraPosition = pose.position;
        initialCameraRotation = pose.rotation;
        ResetCameraLookAndRelease();
    }
    SetMainPanelVisible(true);
    startGameFlowRunning = false;
    gameStartedFromStartScreen = true;
    RefreshStartScreenButtons();
    StartGameFlow(false);
}

// ---------------------------------------------------------------------------------------------
// The game routine

void GameFlowController::StartGameFlow(bool stopRunningRoutines) {
    if (!LevelDataGate::AllowsRunStart()) return;
    if (stopRunningRoutines) StopAllRoutines();
    victorySettlementRunning = false;
    victorySettlementRequested = false;
    gameEnded = false;
    for (eng::RoutineHandle* handle : {&reloadRoutine, &shootPlayerRoutine, &shootEnemyRoutine, &revealCurrentShellRoutine,
                                       &revealCurrentShellConsumeWaitRoutine, &ejectCurrentShellConsumeWaitRoutine,
                                       &ejectCurrentShellRoutine, &victorySettlementRoutine})
        handle->Clear();
    activeTransformTween.Kill();
    activeTransformTween = {};
    GameEventBus::Publish(GameFlowStartedEvent{});
    StartRoutine(RunGameFlow());
}

eng::Routine GameFlowController::RunGameFlow() {
    SetPlayerInputLocked(true);
    if (!currentEnemyAnimation) currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();
    if (!currentEnemyAnimation) {
        GameGlobalManager* run = eng::FindFirst<GameGlobalManager>();
        SpawnNextEnemy(run ? run->CurrentLevel() : 1);
        if (run) run->RestoreCharacterHealth(GameCharacter::Enemy);
    }
    co_await RunAmmoBoxSupplyFlow();
    state = GameFlowState::Gameplay;
    SetPlayerInputLocked(false);
}

void GameFlowController::SpawnNextEnemy(int level) {
    currentEnemyAnimation = nullptr;
    GameEventBus::Publish(EnemySpawnRequestedEvent(level, enemySpawnParent));
    if (!currentEnemyAnimation) currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();
}

void GameFlowController::HandleEnemySpawned(const EnemySpawnedEvent& event) {
    if (eng::GameObject* enemy = event.Enemy.Get()) {
        currentEnemyAnimation = enemy->GetComponent<EnemyAnimationController>();
        if (!currentEnemyAnimation) currentEnemyAnimation = enemy->GetComponentInChildren<EnemyAnimationController>(true);
    } else {
        currentEnemyAnimation = eng::FindFirst<EnemyAnimationController>();
    }
}

// ---------------------------------------------------------------------------------------------
// Input, camera and exclusivity

void GameFlowController::SetPlayerInputLocked(bool locked) {
    GameEventBus::Publish(PlayerInputLockChangedEvent(locked));
    if (cameraMovement) cameraMovement->SetMovementLocked(locked);
    if (cameraLook) cameraLook->SetLookLocked(locked);
}

eng::Transform* GameFlowController::CameraTransform() const {
    if (cameraMovement) return &cameraMovement->GetTransform();
    if (cameraLook) return &cameraLook->GetTransform();
    return nullptr;
}

void GameFlowController::SetCameraLookExternal(bool external) {
    if (cameraLook) cameraLook->SetExternalControl(external);
}

void GameFlowController::ResetCameraLookAndRelease() {
    if (!cameraLook) return;
    cameraLook->ResetLookToStartingRotation();
    cameraLook->SetExternalControl(false);
}

void GameFlowController::HideFocusActions() {
    if (interactionUI) interactionUI->SetFocusActionsVisible(false);
}

GameFlowController::Pose GameFlowController::CameraLocalPose(eng::Vec3 localPosition, eng::Vec3 localEulerAngles) const {
    eng::Transform* camera = CameraTransform();
    if (!camera) return {};
    return {camera->TransformPoint(localPosition), camera->Rotation() * eng::Euler(localEulerAngles)};
}

bool GameFlowController::CanStartAction() const {
    return !gameEnded && !victorySettlementRunning && !reloadRoutine && !shootPlayerRoutine && !shootEnemyRoutine &&
           !revealCurrentShellRoutine && !ejectCurrentShellRoutine;
}

bool GameFlowController::IsActionFlowRunning() const {
    return reloadRoutine || shootPlayerRoutine || shootEnemyRoutine || revealCurrentShellRoutine || ejectCurrentShellRoutine ||
           victorySettlementRunning || victorySettlementRoutine;
}

void GameFlowController::HandleReloadButtonClicked(const ReloadButtonClickedEvent&) { StartReloadFlow(); }
void GameFlowController::HandleShootPlayerButtonClicked(const ShootPlayerButtonClickedEvent&) { StartShootPlayerFlow(); }
void GameFlowController::HandleShootEnemyButtonClicked(const ShootEnemyButtonClickedEvent&) { StartShootEnemyFlow(); }

void GameFlowController::StartReloadFlow() {
    if (CanStartAction()) reloadRoutine = StartRoutine(RunReloadFlow());
}

void GameFlowController::StartShootPlayerFlow() {
    if (CanStartAction()) shootPlayerRoutine = StartRoutine(RunShootPlayerFlow());
}

void GameFlowController::StartShootEnemyFlow() {
    if (CanStartAction()) shootEnemyRoutine = StartRoutine(RunShootEnemyFlow());
}

// ---------------------------------------------------------------------------------------------
// The end of the game

void GameFlowController::HandleGameEnded(const GameEndedEvent&) {
    gameEnded = true;
    StopAllRoutines();
    activeTransformTween.Kill();
    activeTransformTween = {};
    victorySettlementRunning = false;
    victorySettlementRequested = false;
    startGameFlowRunning = false;
    for (eng::RoutineHandle* handle : {&reloadRoutine, &shootPlayerRoutine, &shootEnemyRoutine, &revealCurrentShellRoutine,
                                       &revealCurrentShellConsumeWaitRoutine, &ejectCurrentShellConsumeWaitRoutine,
                                       &ejectCurrentShellRoutine, &victorySettlementRoutine})
        handle->Clear();
    state = GameFlowState::InputLocked;
    HideFocusActions();
    SetCameraLookExternal(false);
    if (shotGunFocus) shotGunFocus->EndExternalControl();
    SetPlayerInputLocked(true);
}

// ---------------------------------------------------------------------------------------------
// Transform movements

eng::Routine GameFlowController::TweenTransform(eng::Ref<eng::Transform> target, eng::Vec3 position, eng::Quat rotation,
                                                eng::Vec3 scale, float duration, bool includeScale, const eng::EaseCurve* curve,
                                                std::function<void()> onUpdate) {
    if (!target) co_return;
    eng::TweenSystem& tweens = eng::Tweens();
    tweens.KillTweensOf(*target);
    // An empty curve counts as none; an empty fallback eases linearly.
    const eng::EaseCurve& ease = curve && !curve->IsEmpty() ? *curve : reloadTransitionCurve;
    eng::Sequence move = tweens.CreateSequence();
    move.Join(tweens.Move(*target, position, duration).SetEase(ease)).Join(tweens.Rotate(*target, rotation, duration).SetEase(ease));
    if (includeScale) move.Join(tweens.Scale(*target, scale, duration).SetEase(ease));
    if (onUpdate) move.OnUpdate(std::move(onUpdate));
    activeTransformTween = move;
    const bool completed = co_await move.WaitForCompletionOrKill();
    if (activeTransformTween == move) activeTransformTween = {};
    if (!completed || !target) co_return;
    target->SetPositionAndRotation(position, rotation);
    if (includeScale) target->SetLocalScale(scale);
}

eng::Routine GameFlowController::TweenShotGunTransform(ShotGunMovePurpose purpose, eng::Vec3 position, eng::Quat rotation,
                                                       eng::Vec3 scale, float duration, const eng::EaseCurve* curve) {
    eng::Ref<eng::Transform> gun = shotGun;
    if (!gun) co_return;
    GameEventBus::Publish(ShotGunMoveStartedEvent(gun, purpose, gun->Position(), position, duration));
    co_await TweenTransform(gun, position, rotation, scale, duration, true, curve);
    GameEventBus::Publish(ShotGunMoveCompletedEvent(gun, purpose));
}

void GameFlowController::LogShellInventory(const std::string& message) const {
    if (logShellInventory) eng::Log::Info(message, this);
}
