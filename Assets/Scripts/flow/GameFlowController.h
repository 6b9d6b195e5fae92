#pragma once
// The component that drives play; its flows live beside it in this folder.
#include <cstdint>
#include <string>

#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "core/Routine.h"
#include "flow/AmmoSupplyFlow.h"
#include "flow/EnemyIntentPlanner.h"
#include "flow/EnemyTurnFlow.h"
#include "flow/FlowNotifications.h"
#include "flow/FlowStage.h"
#include "flow/GameFlowState.h"
#include "flow/PlayerShotFlow.h"
#include "flow/ShellItemFlows.h"
#include "flow/ShotRoutine.h"
#include "flow/VictorySettlementFlow.h"
#include "tween/EaseCurve.h"

class UsableItem;
namespace eng {
class Button;
}

struct StartScreenSettings {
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
};

// Drives play: the start screen, the ammo supply and reload, the player's shots and bursts, the
// enemy's announced turn, the item flows (reveal, invert, eject), notifications, the victory
// settlement and the next level. It owns none of the run's numbers (the run state and the
// shotgun state do); it decides the order of things and starts the routines, one player action at
// a time. Each flow is a collaborator with its own state; the authored settings are grouped by
// the flow that reads them.
class GameFlowController : public eng::ComponentBase<GameFlowController>,
                           public FlowStageSettings,
                           public NotificationFlowSettings,
                           public AmmoSupplySettings,
                           public ShotSettings,
                           public EnemyTurnSettings,
                           public RevealShellSettings,
                           public VictorySettings,
                           public StartScreenSettings {
public:
    using GameFlowState = ::GameFlowState;
    using RevealCurrentShellFlowAction = ::RevealCurrentShellFlowAction;

    GameFlowController() = default;
    // A copy takes the settings; its flows start afresh, bound to the copy.
    GameFlowController(const GameFlowController& other);
    GameFlowController& operator=(const GameFlowController&) = delete;

    GameFlowState State() const { return stage.State(); }
    eng::GameObject* SpawnedAmmoBox() const { return supply.SpawnedAmmoBox(); }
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
    // Start screen and the game routine.
    bool UsesStartScreen() const;
    void SetUpInitialView();
    void SetStartScreenVisible(bool visible);
    void RefreshStartScreenButtons();
    void SetMainPanelVisible(bool visible);
    void QuitGame();
    void StartGameFlow(bool stopRunningRoutines);
    void ClearRoutineHandles();
    void ReleaseTableAfterInterruption();
    eng::Routine RunStartGameFlow();
    eng::Routine RunGameFlow();

    // The action routines: each clears its own handle when it ends.
    bool CanStartItemAction() const;
    bool CanStartAction() const;
    // A used item's effect waits for its dissolve; meanwhile the table is held for it.
    bool IsItemEffectPending() const;
    void HoldTableForItem();
    void ReleaseTableAfterItem();
    eng::Routine RunReloadFlow();
    eng::Routine RunShootPlayerFlow();
    eng::Routine RunShootEnemyFlow();
    void StartRevealCurrentShellFlow(RevealCurrentShellFlowAction action);
    void StartEjectCurrentShellFlow();
    eng::Routine RunRevealCurrentShellFlow();
    eng::Routine RunEjectCurrentShellFlow();
    eng::Routine WaitForRevealCurrentShellItemConsumed(eng::Ref<UsableItem> item, RevealCurrentShellFlowAction action);
    eng::Routine WaitForEjectCurrentShellItemConsumed(eng::Ref<UsableItem> item);
    void StartVictorySettlementRoutine();
    eng::Routine RunVictorySettlementRoutine();

    FlowStage stage{*this, *this};
    EnemyIntentPlanner intents{*this};
    FlowNotifications notifications{*this, stage};
    AmmoSupplyFlow supply{*this, stage, notifications, intents};
    VictorySettlementFlow victory{*this, stage, notifications, supply, intents};
    ShotRoutine shots{*this, stage, supply, victory};
    EnemyTurnFlow enemyTurn{stage, intents, notifications, shots, victory, supply};
    PlayerShotFlow playerShots{intents, notifications, shots, enemyTurn, victory};
    ShellItemFlows items{*this, stage, notifications, shots, supply};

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
    eng::RoutineHandle gameFlowRoutine;  // the first supply of a game

    bool startGameFlowRunning = false;
    bool gameStartedFromStartScreen = false;
    bool gameEnded = false;
};
