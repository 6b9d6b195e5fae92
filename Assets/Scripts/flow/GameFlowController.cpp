// Creation, the start screen, the game routine, action exclusivity, the routines' handles and the
// end of the game; the flows themselves are the collaborators beside this file.
#include "flow/GameFlowController.h"

#include "camera/LimitedCameraLook.h"
#include "camera/WASDCameraMovement.h"
#include "core/Engine.h"
#include "data/LevelDataGate.h"
#include "enemy/EnemyAnimationController.h"
#include "interaction/FocusableObject.h"
#include "interaction/InteractionUIController.h"
#include "items/UsableItem.h"
#include "screens/MainPanelView.h"
#include "screens/NotificationScreenController.h"
#include "shotgun/BulletSpawner.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "shotgun/ShotGunState.h"
#include "ui/Button.h"

namespace {

// Folds only the ASCII letters A to Z to lower case and then compares the whole name: "Quit" and
// "EXIT" match, "QuitButton" does not.
bool IsExitButtonName(const std::string& name) {
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s;
    };
    const std::string n = lower(name);
    return n == "exit" || n == "quit";
}

}  // namespace

// Copies just the settings bases. The collaborators, handles, subscriptions and flags come from
// their in-class initialisers, which bind to the new object. Copying member by member would leave
// the references inside stage pointing at the settings of the source. A new settings base must be
// added to this list, or its values are lost in a copy.
GameFlowController::GameFlowController(const GameFlowController& other)
    : eng::ComponentBase<GameFlowController>(other),
      FlowStageSettings(other),
      NotificationFlowSettings(other),
      AmmoSupplySettings(other),
      ShotSettings(other),
      EnemyTurnSettings(other),
      RevealShellSettings(other),
      VictorySettings(other),
      StartScreenSettings(other) {}

// ---------------------------------------------------------------------------------------------
// Creation and activation

void GameFlowController::Awake() {
    // References set in the scene win; each lookup fills an empty field. The shotgun, its focus
    // and its state are derived from one another below, so the order of these blocks matters.
    if (!cameraMovement) cameraMovement = eng::FindFirst<WASDCameraMovement>();
    if (!cameraLook) cameraLook = eng::FindFirst<LimitedCameraLook>();
    if (!shotGunState) shotGunState = eng::FindFirst<ShotGunState>();

    // The gun's own object is asked first and given the component if it has none, then the state's
    // object, and last any focusable object in the scene.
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
    // Runs after the focus is settled, because the focus's target is the preferred source for the
    // gun. The state's own transform is the second choice; with neither, the gun stays null and
    // the later gun steps are skipped.
    if (!shotGun) {
        if (shotGunFocus && shotGunFocus->target) {
            shotGun = shotGunFocus->target;
        } else if (shotGunState) {
            shotGun = &shotGunState->GetTransform();
        }
    }
    // Reached with a null state when the scene search above found none, so the state is put on the
    // gun itself.
    if (!shotGunState && shotGun) {
        eng::GameObject& gun = shotGun->GetGameObject();
        shotGunState = gun.GetComponent<ShotGunState>();
        if (!shotGunState) shotGunState = gun.AddComponent<ShotGunState>();
    }

    if (!interactionUI) interactionUI = eng::FindFirst<InteractionUIController>();
    if (!mainPanelRoot)
        if (MainPanelView* panel = eng::FindFirst<MainPanelView>(true)) mainPanelRoot = &panel->GetGameObject();
    // The first button under the start screen root with a matching name is taken. If none matches,
    // the field stays null, which its users check for.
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
        // The component type is deduced from the field passed in, so one body serves the three
        // animators. A field that is already set is left alone.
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

    // Must come after the lookups, which settle the camera and the gun, and before Start, which
    // may move the camera to the start screen pose. Otherwise that pose would be taken for the
    // resting one.
    stage.CaptureRestingPoses();
}

void GameFlowController::OnEnable() {
    if (startGameButton) startGameButton->onClick.AddListener(this, &GameFlowController::BeginGameFromStartScreen);
    if (quitGameButton) quitGameButton->onClick.AddListener(this, &GameFlowController::QuitGame);
    // The event type comes from the handler's parameter, so changing a handler's signature changes
    // what it listens to. The returned subscriptions are kept in members for OnDisable to dispose
    // of.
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

// Mirrors OnEnable entry by entry. A listener left out here would still be registered when the
// component is enabled again and would then be added a second time.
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
    stage.KillActiveTween();
}

void GameFlowController::Start() {
    // The view is set up even when startFlowOnStart is false, so the right screen shows while the
    // game waits for an outside call.
    SetUpInitialView();
    if (!startFlowOnStart) return;
    if (UsesStartScreen()) {
        StartStartGameFlow();
    } else {
        StartGameFlow(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Start screen

bool GameFlowController::UsesStartScreen() const { return useStartGameFlow && (startGameUIRoot || startGameButton); }

void GameFlowController::SetUpInitialView() {
    if (!UsesStartScreen()) {
        SetStartScreenVisible(false);
        SetMainPanelVisible(true);
        return;
    }
    SetStartScreenVisible(true);
    SetMainPanelVisible(false);
    eng::Transform* camera = stage.CameraTransform();
    if (camera && startGameCameraPose) {
        // The look is handed to the flow before the camera is placed, so the player's look control
        // does not compete with the start pose.
        stage.SetCameraLookExternal(true);
        camera->SetPositionAndRotation(startGameCameraPose->Position(), startGameCameraPose->Rotation());
    }
}

void GameFlowController::SetStartScreenVisible(bool visible) {
    // With a root, the whole screen is switched at once; without one, the two buttons are switched
    // one by one. The refresh comes last because it reads the active state set here.
    if (startGameUIRoot) {
        startGameUIRoot->SetActive(visible);
    } else {
        if (startGameButton) startGameButton->GetGameObject().SetActive(visible);
        if (quitGameButton) quitGameButton->GetGameObject().SetActive(visible);
    }
    RefreshStartScreenButtons();
}

void GameFlowController::RefreshStartScreenButtons() {
    // Without a root, the start button's active state stands for the whole screen, the quit button
    // included.
    const bool shown = startGameUIRoot ? startGameUIRoot->ActiveSelf()
                                       : (startGameButton && startGameButton->GetGameObject().ActiveSelf());
    const bool interactable = shown && !startGameFlowRunning && !gameStartedFromStartScreen;
    // The level data gate holds back the start button alone, so the player can still quit while a
    // run may not start.
    if (startGameButton) startGameButton->SetInteractable(interactable && LevelDataGate::AllowsRunStart());
    if (quitGameButton) quitGameButton->SetInteractable(interactable);
}

void GameFlowController::SetMainPanelVisible(bool visible) {
    if (mainPanelRoot) mainPanelRoot->SetActive(visible);
}

void GameFlowController::QuitGame() { eng::Application::Quit(); }

void GameFlowController::StartStartGameFlow() {
    // Shows the start screen and locks input, then leaves the rest to the start button. It does
    // nothing once the start move is running or has finished, so a late call cannot bring the
    // screen back over a game.
    if (gameStartedFromStartScreen || startGameFlowRunning) return;
    stage.SetPlayerInputLocked(true);
    SetStartScreenVisible(true);
    SetMainPanelVisible(false);
    stage.SetCameraLookExternal(true);
}

void GameFlowController::BeginGameFromStartScreen() {
    // The same conditions as the button's interactable state are tested again, since this method
    // is public and can be called without a click.
    if (gameStartedFromStartScreen || startGameFlowRunning || !LevelDataGate::AllowsRunStart()) return;
    StartRoutine(RunStartGameFlow());
}

eng::Routine GameFlowController::RunStartGameFlow() {
    // Set before the first co_await, so a second click during the camera move is refused and
    // CanStartItemAction turns down player actions meanwhile.
    startGameFlowRunning = true;
    stage.SetPlayerInputLocked(true);
    SetStartScreenVisible(false);
    if (eng::Transform* camera = stage.CameraTransform()) {
        stage.SetCameraLookExternal(true);
        WorldPose pose = stage.RestingCameraPose();
        // The authored game pose is used if there is one; otherwise the camera goes back to the
        // pose captured in Awake.
        if (defaultGameCameraPose) pose = {defaultGameCameraPose->Position(), defaultGameCameraPose->Rotation()};
        co_await stage.TweenCamera(camera, pose, startGameCameraMoveDuration, &startGameCameraMoveCurve);
        // The pose just reached becomes the resting pose, so later flows return the camera here
        // and not to where the scene had it.
        stage.SetRestingCameraPose(pose);
        stage.ResetCameraLookAndRelease();
    }
    SetMainPanelVisible(true);
    // Both flags change before the refresh, which reads them. From here on
    // gameStartedFromStartScreen keeps the start screen's entry points closed.
    startGameFlowRunning = false;
    gameStartedFromStartScreen = true;
    RefreshStartScreenButtons();
    // Passes false because this coroutine is itself one of the component's routines:
    // StopAllRoutines would stop it in the middle of this call.
    StartGameFlow(false);
}

// ---------------------------------------------------------------------------------------------
// The game routine

void GameFlowController::StartGameFlow(bool stopRunningRoutines) {
    if (!LevelDataGate::AllowsRunStart()) return;
    // Must be read before the routines are stopped and the handles cleared, because
    // IsActionFlowRunning judges by those handles.
    const bool interrupted = stopRunningRoutines && IsActionFlowRunning();
    if (stopRunningRoutines) StopAllRoutines();
    if (interrupted) ReleaseTableAfterInterruption();
    victory.Reset();
    gameEnded = false;
    // A stopped routine does not reach the line that clears its own handle. A handle left set
    // would make CanStartItemAction refuse actions in the new game.
    ClearRoutineHandles();
    stage.KillActiveTween();
    GameEventBus::Publish(GameFlowStartedEvent{});
    gameFlowRoutine = StartRoutine(RunGameFlow());
}

// A restart cut an action short: the camera and the shotgun go back to rest and to the player.
void GameFlowController::ReleaseTableAfterInterruption() {
    // The running movement is ended first, so that it cannot pull the camera or the gun away from
    // the resting poses set below.
    stage.KillActiveTween();
    stage.HideFocusActions();
    stage.SnapToRestingPoses();
    stage.ResetCameraLookAndRelease();
    stage.SetShotGunExternalControl(false);
}

void GameFlowController::ClearRoutineHandles() {
    // Lists every routine handle of the class. A new handle must be added here too, or it survives
    // a restart and the end of the game.
    for (eng::RoutineHandle* handle : {&reloadRoutine, &shootPlayerRoutine, &shootEnemyRoutine, &revealCurrentShellRoutine,
                                       &revealCurrentShellConsumeWaitRoutine, &ejectCurrentShellConsumeWaitRoutine,
                                       &ejectCurrentShellRoutine, &victorySettlementRoutine, &gameFlowRoutine})
        handle->Clear();
}

eng::Routine GameFlowController::RunGameFlow() {
    stage.SetPlayerInputLocked(true);
    victory.EnsureCurrentEnemy();
    co_await supply.RunAmmoBoxSupplyFlow();
    stage.SetState(GameFlowState::Gameplay);
    stage.SetPlayerInputLocked(false);
}

void GameFlowController::HandleEnemySpawned(const EnemySpawnedEvent& event) { victory.RememberSpawnedEnemy(event); }

// ---------------------------------------------------------------------------------------------
// Exclusivity and the action routines

// The start routine and the first supply own the table as much as any action.
bool GameFlowController::CanStartItemAction() const {
    // Pending item waits are left out on purpose: the effect that follows a wait passes through
    // this test, and CanStartAction adds the waits for the player's other actions.
    return !gameEnded && !victory.IsRunning() && !startGameFlowRunning && !gameFlowRoutine && !reloadRoutine &&
           !shootPlayerRoutine && !shootEnemyRoutine && !revealCurrentShellRoutine && !ejectCurrentShellRoutine;
}

// Nothing else starts before a used item's effect: the player paid for it.
bool GameFlowController::CanStartAction() const { return CanStartItemAction() && !IsItemEffectPending(); }

bool GameFlowController::IsItemEffectPending() const {
    return revealCurrentShellConsumeWaitRoutine || ejectCurrentShellConsumeWaitRoutine;
}

void GameFlowController::HoldTableForItem() {
    stage.SetPlayerInputLocked(true);
    stage.HideFocusActions();
}

// Hands input back unless something else holds the table (the item's flow unlocks it itself).
void GameFlowController::ReleaseTableAfterItem() {
    // Called both when a wait ends and when an item flow ends. If the wait has just started a
    // reveal, its handle is set and this returns with the table still locked; the reveal's own end
    // calls again and unlocks. If the effect was refused and nothing else is running, the first
    // call unlocks.
    if (!stage.IsPlayerInputLocked() || gameEnded || startGameFlowRunning || gameFlowRoutine || IsActionFlowRunning() ||
        IsItemEffectPending())
        return;
    stage.SetPlayerInputLocked(false);
}

bool GameFlowController::IsActionFlowRunning() const {
    // Item waits and gameFlowRoutine are not counted here, so a caller that cares about them must
    // test them itself, as ReleaseTableAfterItem does.
    return reloadRoutine || shootPlayerRoutine || shootEnemyRoutine || revealCurrentShellRoutine || ejectCurrentShellRoutine ||
           victory.IsRunning() || victorySettlementRoutine;
}

void GameFlowController::HandleReloadButtonClicked(const ReloadButtonClickedEvent&) { StartReloadFlow(); }
void GameFlowController::HandleShootPlayerButtonClicked(const ShootPlayerButtonClickedEvent&) { StartShootPlayerFlow(); }
void GameFlowController::HandleShootEnemyButtonClicked(const ShootEnemyButtonClickedEvent&) { StartShootEnemyFlow(); }

void GameFlowController::StartReloadFlow() {
    // A request that comes while something else holds the table is dropped, not queued. The button
    // event and direct calls share this test.
    if (CanStartAction()) reloadRoutine = StartRoutine(RunReloadFlow());
}

void GameFlowController::StartShootPlayerFlow() {
    if (CanStartAction()) shootPlayerRoutine = StartRoutine(RunShootPlayerFlow());
}

void GameFlowController::StartShootEnemyFlow() {
    if (CanStartAction()) shootEnemyRoutine = StartRoutine(RunShootEnemyFlow());
}

eng::Routine GameFlowController::RunReloadFlow() {
    co_await supply.RunReloadFlow();
    // The wrapper exists for this line: the handle stays set for the whole flow, which is what
    // keeps other actions out, and is cleared once the flow has returned.
    reloadRoutine.Clear();
}

eng::Routine GameFlowController::RunShootPlayerFlow() {
    co_await playerShots.RunShootPlayerFlow();
    shootPlayerRoutine.Clear();
}

eng::Routine GameFlowController::RunShootEnemyFlow() {
    co_await playerShots.RunShootEnemyFlow();
    shootEnemyRoutine.Clear();
}

// ---------------------------------------------------------------------------------------------
// Items: reveal, invert and eject

void GameFlowController::HandleRevealCurrentShotGunShellConsumed(const RevealCurrentShotGunShellConsumedEvent&) {
    // This event starts the reveal at once, with no wait for a dissolve, unlike the path through
    // HandleFocusedTargetRemoved.
    StartRevealCurrentShellFlow(RevealCurrentShellFlowAction::Reveal);
}

void GameFlowController::HandleEjectCurrentShotGunShellRequested(const EjectCurrentShotGunShellRequestedEvent&) {
    StartEjectCurrentShellFlow();
}

void GameFlowController::HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& event) {
    // Losing focus is not enough: the event must ask for the consumed effects, and the target must
    // lead to a usable item.
    if (!event.TriggerItemConsumedEffects) return;
    UsableItem* item = ShellItemFlows::FindUsableItem(event.FocusTarget.GetObject());
    if (!item) return;
    // Filled in by TryGetRevealAction and read only if that call succeeds, so the initial value
    // does not decide anything for items that do not reveal.
    RevealCurrentShellFlowAction action = RevealCurrentShellFlowAction::Reveal;
    const bool reveals = ShellItemFlows::TryGetRevealAction(item, action);
    const bool ejects = ShellItemFlows::EjectsCurrentShell(item);
    // The table is held before the waits start, so the player cannot begin a shot or a reload
    // while the item dissolves.
    if (reveals || ejects) HoldTableForItem();
    if (reveals) {
        // Any earlier wait of this kind is stopped before its handle is overwritten; otherwise it
        // would run on untracked and start the effect a second time.
        StopRoutine(revealCurrentShellConsumeWaitRoutine);
        revealCurrentShellConsumeWaitRoutine = StartRoutine(WaitForRevealCurrentShellItemConsumed(item, action));
    }
    if (ejects) {
        StopRoutine(ejectCurrentShellConsumeWaitRoutine);
        ejectCurrentShellConsumeWaitRoutine = StartRoutine(WaitForEjectCurrentShellItemConsumed(item));
    }
}

// The parameters are taken by value, so the coroutine frame keeps its own copies. References to
// the handler's locals would dangle after the first suspension.
eng::Routine GameFlowController::WaitForRevealCurrentShellItemConsumed(eng::Ref<UsableItem> item, RevealCurrentShellFlowAction action) {
    co_await items.WaitForItemDissolve(item);
    // Cleared before ReleaseTableAfterItem, which would otherwise see this wait as still pending
    // and keep the table locked even if the reveal was refused.
    revealCurrentShellConsumeWaitRoutine.Clear();
    StartRevealCurrentShellFlow(action);
    ReleaseTableAfterItem();
}

eng::Routine GameFlowController::WaitForEjectCurrentShellItemConsumed(eng::Ref<UsableItem> item) {
    co_await items.WaitForItemDissolve(item);
    ejectCurrentShellConsumeWaitRoutine.Clear();
    StartEjectCurrentShellFlow();
    ReleaseTableAfterItem();
}

void GameFlowController::StartRevealCurrentShellFlow(RevealCurrentShellFlowAction action) {
    if (!CanStartItemAction()) return;
    // Set after the test, so a refused request cannot change the action of a reveal that is
    // already running. The flow takes no parameter and gets its action through items.
    items.SetRevealAction(action);
    revealCurrentShellRoutine = StartRoutine(RunRevealCurrentShellFlow());
}

void GameFlowController::StartEjectCurrentShellFlow() {
    if (CanStartItemAction()) ejectCurrentShellRoutine = StartRoutine(RunEjectCurrentShellFlow());
}

eng::Routine GameFlowController::RunRevealCurrentShellFlow() {
    co_await items.RunRevealCurrentShellFlow();
    // The handle goes first: ReleaseTableAfterItem refuses to unlock while this flow still counts
    // as running.
    revealCurrentShellRoutine.Clear();
    ReleaseTableAfterItem();
}

eng::Routine GameFlowController::RunEjectCurrentShellFlow() {
    co_await items.RunEjectCurrentShellFlow();
    ejectCurrentShellRoutine.Clear();
    ReleaseTableAfterItem();
}

// ---------------------------------------------------------------------------------------------
// Victory and the end of the game

void GameFlowController::HandleCharacterDied(const CharacterDiedEvent& event) {
    // Only the enemy's first death leads to a settlement; the player's death, repeated death
    // events and deaths after the end of the game are ignored.
    if (event.Character != GameCharacter::Enemy || !event.IsFirstDeath || gameEnded) return;
    victory.Request();
    intents.ClearEnemyTurnIntentSequence();
    // The request is recorded in either case, but no separate settlement routine is started beside
    // a running action, since both would move the same camera and shotgun.
    if (!IsActionFlowRunning()) StartVictorySettlementRoutine();
}

void GameFlowController::StartVictorySettlementRoutine() {
    // The handle covers a settlement started here, and IsRunning one that is under way without
    // this handle, so two never overlap.
    if (victory.IsRunning() || victorySettlementRoutine) return;
    victorySettlementRoutine = StartRoutine(RunVictorySettlementRoutine());
}

eng::Routine GameFlowController::RunVictorySettlementRoutine() {
    co_await victory.RunPendingVictorySettlementFlow();
    victorySettlementRoutine.Clear();
}

void GameFlowController::HandleGameEnded(const GameEndedEvent&) {
    // Stays set until StartGameFlow clears it. Until then CanStartItemAction refuses every action
    // and ReleaseTableAfterItem does not unlock input.
    gameEnded = true;
    StopAllRoutines();
    stage.KillActiveTween();
    victory.Reset();
    // Reset by hand because the stopped routines skip their closing lines; left true, this flag
    // would block the start button and every later action.
    startGameFlowRunning = false;
    ClearRoutineHandles();
    stage.SetState(GameFlowState::InputLocked);
    stage.HideFocusActions();
    stage.SetCameraLookExternal(false);
    // The camera look and the shotgun are released here because the flow that took them may have
    // been stopped before it could give them back. Input is still locked below, so the player does
    // not regain the table.
    if (shotGunFocus) shotGunFocus->EndExternalControl();
    stage.SetPlayerInputLocked(true);
}
