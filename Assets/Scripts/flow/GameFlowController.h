#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Routine.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

class AmmoBoxAnimator;
class BulletSpawner;
class EnemyAnimationController;
class FocusableObject;
class InteractionUIController;
class LimitedCameraLook;
class NotificationScreenController;
class ShotGunReloadAnimator;
class ShotGunShootEnemyAnimator;
class ShotGunShootPlayerAnimator;
class ShotGunState;
class UsableItem;
class WASDCameraMovement;
namespace eng {
class Button;
}

// Drives play: the start screen, the ammo supply and reload, the player's shots and bursts, the
// enemy's announced turn, the item flows (reveal, invert, eject), notifications, the victory
// settlement and the next level. It owns none of the run's numbers (the run state and the
// shotgun state do); it decides the order of things, publishes the flow's events and waits for the
// presentation routines. Only one player action runs at a time.
class GameFlowController : public eng::ComponentBase<GameFlowController> {
public:
    // Where the flow is; documents the phase, nothing branches on it.
    enum class GameFlowState : std::int32_t {
        NotStarted = 0,
        InputLocked = 1,
        AmmoBoxFalling = 2,
        SpawningBullets = 3,
        OpeningAmmoBox = 4,
        Gameplay = 5,
        VictorySettlement = 6,
        NextLevelTransition = 7,
    };
    enum class RevealCurrentShellFlowAction : std::int32_t { Reveal = 0, Invert = 1 };

    // --- Player input ---
    eng::Ref<WASDCameraMovement> cameraMovement;
    eng::Ref<LimitedCameraLook> cameraLook;
    eng::Ref<FocusableObject> shotGunFocus;
    eng::Ref<InteractionUIController> interactionUI;

    // --- Ammo box ---
    eng::Ref<eng::GameObject> ammoBoxTemplate;
    eng::Vec3 ammoBoxSpawnPosition{0.0f};
    eng::Vec3 ammoBoxSpawnRotation{0.0f};
    eng::Vec3 ammoBoxLandingPosition{0.0f};
    eng::Vec3 ammoBoxLandingRotation{0.0f};
    float ammoBoxDropDuration = 0.8f;
    eng::EaseCurve ammoBoxDropCurve;
    eng::Ref<eng::Transform> ammoBoxParent;
    std::string coverChildName = "Cover";

    // --- Bullets ---
    eng::Ref<BulletSpawner> bulletSpawner;
    float bulletSpawnDelayAfterAmmoBoxSpawn = 1.0f;

    // --- Notification flow ---
    eng::Ref<NotificationScreenController> notificationScreen;
    eng::Vec3 notificationCameraPosition{0.0f};
    eng::Vec3 notificationCameraEulerAngles{0.0f};
    float notificationCameraMoveDuration = 0.45f;
    bool returnCameraAfterNotification = true;
    float notificationCameraReturnDuration = 0.45f;
    float notificationDisplayDuration = 1.2f;
    eng::EaseCurve notificationTransitionCurve;
    std::string ammoDepletedNotificationMessage = "Ammo depleted.";
    std::string turnChangedNotificationMessage = "Enemy turn.";
    std::string playerTurnChangedNotificationMessage = "Player turn.";

    // --- Reveal current shell flow ---
    eng::Vec3 revealCurrentShellCameraPosition{0.0f};
    eng::Vec3 revealCurrentShellCameraEulerAngles{0.0f};
    float revealCurrentShellCameraMoveDuration = 0.45f;
    float revealCurrentShellCameraReturnDuration = 0.45f;
    float revealCurrentShellDisplayDuration = 1.2f;
    eng::EaseCurve revealCurrentShellTransitionCurve;
    std::string liveShellRevealMessage = "Current shell: Live.";
    std::string blankShellRevealMessage = "Current shell: Blank.";

    // --- Open animation ---
    eng::Vec3 closedCoverEulerAngles{-90.0f, 0.0f, 0.0f};
    eng::Vec3 openCoverEulerAngles{-210.0f, 0.0f, 0.0f};
    float openDuration = 0.8f;
    eng::EaseCurve openCurve;

    // --- Reload flow ---
    eng::Ref<eng::Transform> shotGun;
    eng::Ref<ShotGunState> shotGunState;
    eng::Vec3 shotGunReloadPosition{0.0f};
    eng::Vec3 shotGunReloadEulerAngles{0.0f};
    eng::Vec3 shotGunReloadScale{1.0f};
    eng::Vec3 ammoBoxReloadPosition{0.0f};
    eng::Vec3 ammoBoxReloadEulerAngles{0.0f};
    eng::Vec3 ammoBoxReloadScale{1.0f};
    float reloadCameraMoveDuration = 0.45f;
    float reloadShotGunMoveDuration = 0.45f;
    float reloadAmmoBoxMoveDuration = 0.45f;
    float reloadShotGunReturnDuration = 0.45f;
    eng::EaseCurve reloadTransitionCurve;  // also the fallback of every movement without a curve
    float skippedLoadAnimationDelay = 0.0f;

    // --- Reload animation ---
    eng::Ref<ShotGunReloadAnimator> shotGunReloadAnimator;
    float postBoltReturnDelay = 0.2f;

    // --- Ammo box dissolve ---
    bool dissolveAmmoBoxAfterReload = true;

    // --- Shoot player flow (camera-local pose) ---
    eng::Ref<ShotGunShootPlayerAnimator> shotGunShootPlayerAnimator;
    eng::Vec3 shotGunShootPlayerCameraPosition{0.0f};
    eng::Vec3 shotGunShootPlayerCameraEulerAngles{0.0f};
    eng::Vec3 shotGunShootPlayerScale{1.0f};
    float playerShootCameraReturnDuration = 0.2f;
    float shootPlayerShotGunMoveDuration = 0.45f;
    eng::EaseCurve shootPlayerTransitionCurve;

    // --- Shoot enemy flow (camera-local pose) ---
    eng::Ref<ShotGunShootEnemyAnimator> shotGunShootEnemyAnimator;
    eng::Vec3 shotGunShootEnemyCameraPosition{0.0f};
    eng::Vec3 shotGunShootEnemyCameraEulerAngles{0.0f};
    eng::Vec3 shotGunShootEnemyScale{1.0f};
    float shootEnemyShotGunMoveDuration = 0.45f;
    eng::EaseCurve shootEnemyTransitionCurve;

    // --- Enemy shoot player flow (world pose) ---
    eng::Vec3 enemyShootPlayerShotGunWorldPosition{0.0f};
    eng::Vec3 enemyShootPlayerShotGunWorldEulerAngles{0.0f};
    eng::Vec3 enemyShootPlayerShotGunScale{1.0f};
    float enemyShootPlayerShotGunMoveDuration = 0.45f;
    eng::EaseCurve enemyShootPlayerTransitionCurve;

    // --- Enemy shoot enemy flow (world pose) ---
    eng::Vec3 enemyShootEnemyShotGunWorldPosition{0.0f};
    eng::Vec3 enemyShootEnemyShotGunWorldEulerAngles{0.0f};
    eng::Vec3 enemyShootEnemyShotGunScale{1.0f};
    float enemyShootEnemyShotGunMoveDuration = 0.45f;
    eng::EaseCurve enemyShootEnemyTransitionCurve;

    // --- Enemy shot eject flow (world pose) ---
    eng::Vec3 enemyShotGunEjectWorldPosition{0.0f};
    eng::Vec3 enemyShotGunEjectWorldEulerAngles{0.0f};
    eng::Vec3 enemyShotGunEjectScale{1.0f};
    float enemyShotGunEjectMoveDuration = 0.45f;
    eng::EaseCurve enemyEjectTransitionCurve;

    // --- Shoot player eject flow (camera-local pose) ---
    eng::Vec3 shotGunEjectCameraPosition{0.0f};
    eng::Vec3 shotGunEjectCameraEulerAngles{0.0f};
    eng::Vec3 shotGunEjectScale{1.0f};
    float ejectShotGunMoveDuration = 0.45f;
    float ejectShotGunReturnDuration = 0.45f;
    eng::EaseCurve ejectTransitionCurve;

    // --- Flow ---
    bool startFlowOnStart = true;
    bool useStartGameFlow = true;
    eng::Ref<eng::GameObject> startGameUIRoot;
    eng::Ref<eng::Button> startGameButton;
    eng::Ref<eng::Button> quitGameButton;
    eng::Ref<eng::GameObject> mainPanelRoot;
    eng::Ref<eng::Transform> startGameCameraPose;
    eng::Ref<eng::Transform> defaultGameCameraPose;
    float startGameCameraMoveDuration = 0.8f;
    eng::EaseCurve startGameCameraMoveCurve;
    bool enemyActsAfterPlayerShootsEnemy = true;
    float enemyShootPlayerChance = 0.5f;
    float enemyConsecutiveActionDelay = 0.6f;
    float playerHitScreenEffectStartGraceDuration = 0.2f;
    bool logShellInventory = false;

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

    GameFlowState State() const { return state; }
    eng::GameObject* SpawnedAmmoBox() const { return spawnedAmmoBox.Get(); }
    bool IsActionFlowRunning() const;
    bool IsGameEnded() const { return gameEnded; }

    void StartStartGameFlow();
    void BeginGameFromStartScreen();
    void StartGameFlow() { StartGameFlow(true); }
    void StartReloadFlow();
    void StartShootPlayerFlow();
    void StartShootEnemyFlow();
    void StartRevealCurrentShellFlow() { StartRevealCurrentShellFlow(RevealCurrentShellFlowAction::Reveal); }

    void HandleReloadButtonClicked(const ReloadButtonClickedEvent&);
    void HandleShootPlayerButtonClicked(const ShootPlayerButtonClickedEvent&);
    void HandleShootEnemyButtonClicked(const ShootEnemyButtonClickedEvent&);
    void HandleRevealCurrentShotGunShellConsumed(const RevealCurrentShotGunShellConsumedEvent&);
    void HandleEjectCurrentShotGunShellRequested(const EjectCurrentShotGunShellRequestedEvent&);
    void HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& event);
    void HandleCharacterDied(const CharacterDiedEvent& event);
    void HandleEnemySpawned(const EnemySpawnedEvent& event);
    void HandleGameEnded(const GameEndedEvent&);

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    // One caller's arguments for the shared shot routine.
    struct ShotParameters {
        ShotGunFireEffectContext fireEffectContext = ShotGunFireEffectContext::PlayerShootsPlayer;
        bool useCameraReferenceFrame = false;  // the aim pose is camera-local (player shots)
        eng::Vec3 shotGunPosition{0.0f};
        eng::Vec3 shotGunEulerAngles{0.0f};
        eng::Vec3 shotGunScale{1.0f};
        float shotGunMoveDuration = 0.45f;
        const eng::EaseCurve* transitionCurve = nullptr;
        bool useEnemyWorldEjectPosition = false;
        int requestedShotCount = 1;
    };
    struct Pose {
        eng::Vec3 position{0.0f};
        eng::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // Start screen and the game routine.
    void SetUpInitialView();
    void SetStartScreenVisible(bool visible);
    void RefreshStartScreenButtons();
    void SetMainPanelVisible(bool visible);
    void QuitGame();
    void StartGameFlow(bool stopRunningRoutines);
    eng::Routine RunStartGameFlow();
    eng::Routine RunGameFlow();
    void SpawnNextEnemy(int level);

    // Input and camera.
    void SetPlayerInputLocked(bool locked);
    eng::Transform* CameraTransform() const;
    void SetCameraLookExternal(bool external);
    void ResetCameraLookAndRelease();
    void HideFocusActions();
    Pose CameraLocalPose(eng::Vec3 localPosition, eng::Vec3 localEulerAngles) const;
    eng::Routine TweenTransform(eng::Ref<eng::Transform> target, eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale,
                                float duration, bool includeScale, const eng::EaseCurve* curve,
                                std::function<void()> onUpdate = nullptr);
    eng::Routine TweenShotGunTransform(ShotGunMovePurpose purpose, eng::Vec3 position, eng::Quat rotation, eng::Vec3 scale,
                                       float duration, const eng::EaseCurve* curve);
    void LogShellInventory(const std::string& message) const;

    // Ammo supply and reload.
    eng::Routine RunAmmoBoxSupplyFlow();
    void SpawnAmmoBox();
    eng::Routine RunReloadFlow();
    std::vector<ShotGunShellKind> GetRandomizedSpawnedShellKinds() const;
    eng::Routine DissolveSpawnedAmmoBox();
    static void DisableAmmoBoxPhysics(eng::GameObject& target);

    // Shots.
    bool CanStartAction() const;
    eng::Routine RunShootPlayerFlow();
    eng::Routine RunShootEnemyFlow();
    eng::Routine ReturnCameraToInitialPoseBeforePlayerShot();
    ShotParameters ShotParametersFor(ShotGunFireEffectContext context, int shotCount) const;
    eng::Routine RunShotGunShootFlow(ShotParameters parameters);
    eng::Routine PlayShootAnimation(ShotGunShellKind kind, ShotGunFireEffectContext context);
    eng::Routine WaitForPlayerHitScreenEffect(const bool& started, const bool& completed);
    eng::Routine RunShootPlayerEjectPhase(eng::Transform* camera, ShotGunShellKind firedKind, bool moveToEjectPositionBeforeBolt,
                                          bool useEnemyWorldEjectPosition, std::function<void()> onShellEjected,
                                          bool returnToInitialAfterEject);
    bool HasAvailableShotGunShell() const;

    // Enemy turn.
    void PrepareEnemyTurnIntentSequence();
    void PrepareForcedEnemyTurnIntentSequence();
    void ClearEnemyTurnIntentSequence();
    bool CanEnemyContinueShooting() const;
    eng::Routine RunForcedEnemyTurnAfterPlayerShot();
    eng::Routine RunEnemyTurnShotFlow();
    eng::Routine RunEnemyShootPlayerFlow();
    eng::Routine RunEnemyShootEnemyFlow();
    eng::Routine HandleEnemyTurnAmmoDepleted();

    // Reveal, invert and eject.
    void StartRevealCurrentShellFlow(RevealCurrentShellFlowAction action);
    void StartEjectCurrentShellFlow();
    eng::Routine WaitForRevealCurrentShellItemConsumed(eng::Ref<UsableItem> item, RevealCurrentShellFlowAction action);
    eng::Routine WaitForEjectCurrentShellItemConsumed(eng::Ref<UsableItem> item);
    eng::Routine WaitForItemDissolve(eng::Ref<UsableItem> item);
    eng::Routine RunRevealCurrentShellFlow();
    std::string PerformRevealAction();
    eng::Routine RunEjectCurrentShellFlow();

    // Notifications, victory and the next level.
    eng::Routine RunNotificationFlow(NotificationMessageKind kind, std::string message);
    void StartVictorySettlementRoutine();
    eng::Routine RunVictorySettlementRoutine();
    eng::Routine RunPendingVictorySettlementFlow();
    eng::Routine RunVictorySettlementFlow();
    eng::Routine RunNextLevelFlow();
    eng::Routine PlaySoundAndWait(const std::string& soundId);
    void ClearShotGunForNextLevel();
    void DisplayNotification(const std::string& message);
    void DisplayVictoryNotification(const VictoryRewardInfo& reward);
    void RestoreRegularNotification();

    GameFlowState state = GameFlowState::NotStarted;
    eng::Ref<eng::GameObject> spawnedAmmoBox;
    eng::Ref<AmmoBoxAnimator> spawnedAmmoBoxAnimator;
    eng::Vec3 initialCameraPosition{0.0f};
    eng::Quat initialCameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 initialShotGunPosition{0.0f};
    eng::Quat initialShotGunRotation{1.0f, 0.0f, 0.0f, 0.0f};
    eng::Vec3 initialShotGunScale{1.0f};

    EventSubscription reloadButtonClickedSubscription;
    EventSubscription shootPlayerButtonClickedSubscription;
    EventSubscription shootEnemyButtonClickedSubscription;
    EventSubscription revealCurrentShellConsumedSubscription;
    EventSubscription ejectCurrentShellRequestedSubscription;
    EventSubscription focusedTargetRemovedSubscription;
    EventSubscription characterDiedSubscription;
    EventSubscription enemySpawnedSubscription;
    EventSubscription gameEndedSubscription;

    eng::RoutineHandle reloadRoutine;
    eng::RoutineHandle shootPlayerRoutine;
    eng::RoutineHandle shootEnemyRoutine;
    eng::RoutineHandle revealCurrentShellRoutine;
    eng::RoutineHandle revealCurrentShellConsumeWaitRoutine;
    eng::RoutineHandle ejectCurrentShellConsumeWaitRoutine;
    eng::RoutineHandle ejectCurrentShellRoutine;
    eng::RoutineHandle victorySettlementRoutine;

    RevealCurrentShellFlowAction revealCurrentShellFlowAction = RevealCurrentShellFlowAction::Reveal;
    eng::Sequence activeTransformTween;
    ShotGunShellKind lastFiredShellKind = ShotGunShellKind::Blank;
    bool shotGunDepletedAfterLastShot = false;
    bool victorySettlementRunning = false;
    bool victorySettlementRequested = false;
    bool startGameFlowRunning = false;
    bool gameStartedFromStartScreen = false;
    bool gameEnded = false;
};

const char* ToString(GameFlowController::GameFlowState state);
