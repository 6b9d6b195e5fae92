// The flows that follow a used item: reveal or invert the current shell, or eject it unfired.
#include "props/DissolveAnimator.h"
#include "interaction/FocusableObject.h"
#include "flow/GameFlowController.h"
#include "shotgun/ShotGunState.h"
#include "items/UsableItem.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Text.h"

namespace {

// A null item has no effects, so callers need no check of their own.
bool HasEffect(const UsableItem* item, UsableItem::ItemEffect effect) { return item && item->HasEffect(effect); }

// The usable item behind a focus target: the target itself, or the item on its object or the
// nearest parent that has one.
UsableItem* FindUsableItem(eng::Object* target) {
    if (!target) return nullptr;
    if (auto* item = dynamic_cast<UsableItem*>(target)) return item;
    // Stays null for a component, whose owning object is filled in on the next line. A target that
    // is neither a component nor a game object ends in a null result.
    eng::GameObject* object = dynamic_cast<eng::GameObject*>(target);
    if (auto* component = dynamic_cast<eng::Component*>(target)) object = &component->GetGameObject();
    return object ? object->GetComponentInParent<UsableItem>(true) : nullptr;
}

}  // namespace

void GameFlowController::HandleRevealCurrentShotGunShellConsumed(const RevealCurrentShotGunShellConsumedEvent&) {
    // Starts at once, unlike the focus removal path, which first waits for the item to dissolve.
    StartRevealCurrentShellFlow(RevealCurrentShellFlowAction::Reveal);
}

void GameFlowController::HandleEjectCurrentShotGunShellRequested(const EjectCurrentShotGunShellRequestedEvent&) {
    StartEjectCurrentShellFlow();
}

void GameFlowController::HandleFocusedTargetRemoved(const FocusedTargetRemovedEvent& event) {
    if (!event.TriggerItemConsumedEffects) return;
    UsableItem* item = FindUsableItem(event.FocusTarget.GetObject());
    if (!item) return;
    if (HasEffect(item, UsableItem::ItemEffect::InvertCurrentShotGunShell) ||
        HasEffect(item, UsableItem::ItemEffect::RevealCurrentShotGunShell)) {
        // Inversion wins when an item has both effects, since the invert flow also shows the
        // resulting shell.
        const auto action = HasEffect(item, UsableItem::ItemEffect::InvertCurrentShotGunShell) ? RevealCurrentShellFlowAction::Invert
                                                                                                : RevealCurrentShellFlowAction::Reveal;
        // The handle holds one wait at a time: a second item used during the wait replaces the
        // first, whose flow then does not start.
        StopRoutine(revealCurrentShellConsumeWaitRoutine);
        revealCurrentShellConsumeWaitRoutine = StartRoutine(WaitForRevealCurrentShellItemConsumed(item, action));
    }
    // Tested apart from the effects above, so an item that also ejects gets a second wait under
    // its own handle.
    if (HasEffect(item, UsableItem::ItemEffect::EjectCurrentShotGunShell)) {
        StopRoutine(ejectCurrentShellConsumeWaitRoutine);
        ejectCurrentShellConsumeWaitRoutine = StartRoutine(WaitForEjectCurrentShellItemConsumed(item));
    }
}

eng::Routine GameFlowController::WaitForItemDissolve(eng::Ref<UsableItem> item) {
    // Gives a dissolve that begins in this frame the chance to be playing before it is polled
    // below. The item may be destroyed meanwhile, hence the check that follows.
    co_await eng::NextFrame();
    if (!item) co_return;
    eng::Ref<DissolveAnimator> dissolve = item->GetComponent<DissolveAnimator>();
    // The animator may sit on a child object. If none is found, the wait ends after the single
    // frame above.
    if (!dissolve) dissolve = item->GetGameObject().GetComponentInChildren<DissolveAnimator>(true);
    while (dissolve && dissolve->IsPlaying()) co_await eng::NextFrame();
}

eng::Routine GameFlowController::WaitForRevealCurrentShellItemConsumed(eng::Ref<UsableItem> item, RevealCurrentShellFlowAction action) {
    co_await WaitForItemDissolve(item);
    // Cleared before the flow starts, so the handle no longer refers to this wait once its work is
    // done.
    revealCurrentShellConsumeWaitRoutine.Clear();
    StartRevealCurrentShellFlow(action);
}

eng::Routine GameFlowController::WaitForEjectCurrentShellItemConsumed(eng::Ref<UsableItem> item) {
    co_await WaitForItemDissolve(item);
    ejectCurrentShellConsumeWaitRoutine.Clear();
    StartEjectCurrentShellFlow();
}

void GameFlowController::StartRevealCurrentShellFlow(RevealCurrentShellFlowAction action) {
    // A request that comes while no action can start is dropped, not queued.
    if (!CanStartAction()) return;
    // The flow takes no parameter and PerformRevealAction reads this member, so it must be set
    // before the routine starts.
    revealCurrentShellFlowAction = action;
    revealCurrentShellRoutine = StartRoutine(RunRevealCurrentShellFlow());
}

void GameFlowController::StartEjectCurrentShellFlow() {
    if (CanStartAction()) ejectCurrentShellRoutine = StartRoutine(RunEjectCurrentShellFlow());
}

// Publishes the request, then peeks at the next shell to choose the message, without consuming it.
// An empty shotgun, or a kind that is neither live nor blank, leaves the message empty and nothing
// is displayed.
std::string GameFlowController::PerformRevealAction() {
    if (revealCurrentShellFlowAction == RevealCurrentShellFlowAction::Invert) {
        GameEventBus::Publish(InvertCurrentShotGunShellRequestedEvent{});
    } else {
        GameEventBus::Publish(RevealCurrentShotGunShellRequestedEvent{});
    }
    // The message follows the shell as it is now, after an inversion.
    ShotGunShellKind kind;
    std::string message;
    if (shotGunState && shotGunState->TryPeekNextShell(kind)) {
        if (ShotGunShellRules::IsLive(kind)) {
            message = liveShellRevealMessage;
        } else if (kind == ShotGunShellKind::Blank) {
            message = blankShellRevealMessage;
        }
    }
    if (!eng::IsNullOrWhiteSpace(message)) DisplayNotification(message);
    return message;
}

eng::Routine GameFlowController::RunRevealCurrentShellFlow() {
    eng::Transform* camera = CameraTransform();
    // Without a camera the effect and message still happen. Nothing is locked on this path, so
    // nothing has to be released.
    if (!camera) {
        eng::Log::Warning("Cannot move camera for reveal current shell flow because the camera transform is missing.", this);
        PerformRevealAction();
        if (revealCurrentShellDisplayDuration > 0.0f) co_await eng::WaitForSeconds(revealCurrentShellDisplayDuration);
        RestoreRegularNotification();
        revealCurrentShellRoutine.Clear();
        co_return;
    }
    // Input and camera look are taken over before the first tween, so the player cannot turn the
    // camera while it moves.
    SetPlayerInputLocked(true);
    HideFocusActions();
    SetCameraLookExternal(true);
    co_await TweenTransform(camera, revealCurrentShellCameraPosition, eng::Euler(revealCurrentShellCameraEulerAngles), eng::Vec3(1.0f),
                            revealCurrentShellCameraMoveDuration, false, &revealCurrentShellTransitionCurve);
    PerformRevealAction();
    if (revealCurrentShellDisplayDuration > 0.0f) co_await eng::WaitForSeconds(revealCurrentShellDisplayDuration);
    RestoreRegularNotification();
    // The camera is brought back to its initial pose before look control is released, so the
    // player does not regain it at the close-up.
    co_await TweenTransform(camera, initialCameraPosition, initialCameraRotation, eng::Vec3(1.0f), revealCurrentShellCameraReturnDuration,
                            false, &revealCurrentShellTransitionCurve);
    ResetCameraLookAndRelease();
    SetPlayerInputLocked(false);
    revealCurrentShellRoutine.Clear();
}

eng::Routine GameFlowController::RunEjectCurrentShellFlow() {
    // Checked before anything is locked, so this exit has only its own handle to clear.
    if (!HasAvailableShotGunShell()) {
        eng::Log::Warning("Cannot eject current shell because the shotgun has no loaded shell.", this);
        ejectCurrentShellRoutine.Clear();
        co_return;
    }
    SetPlayerInputLocked(true);
    HideFocusActions();
    SetCameraLookExternal(true);
    // Returns at once when there is no camera, without locking anything, which is why the three
    // calls above are made here as well.
    co_await ReturnCameraToInitialPoseBeforePlayerShot();

    if (shotGunFocus) shotGunFocus->BeginExternalControl();
    int shellIndex = -1, shellCount = 0;
    // The shell leaves the shotgun state before the animation plays. Index and count keep -1 and 0
    // when there is no state to consume from.
    const ShotGunShellKind kind = shotGunState ? shotGunState->ConsumeNextShell(shellIndex, shellCount) : ShotGunShellKind::Blank;
    // Taken right after the shell is consumed and used once the animation is over. With one shell
    // loaded, the eject leaves 0 and this is true.
    const bool emptied = !shotGunState || shotGunState->RemainingShellCount() <= 0;
    LogShellInventory(eng::Format("ShotGun ejected shell kind: {0}. After eject: {1}", ToString(kind),
                                  shotGunState ? shotGunState->GetLoadedShellSummary() : std::string()));

    // Captures by value because it runs later, when the bolt is pulled, and must still describe
    // this shell.
    std::function<void()> onShellEjected = [kind, shellIndex, shellCount] {
        GameEventBus::Publish(ShotGunShellEjectedEvent(kind, shellIndex, shellCount));
    };
    // The flags ask for the move to the eject pose, the player's camera-based pose rather than the
    // enemy's, and a return to the initial pose afterwards.
    co_await RunShootPlayerEjectPhase(CameraTransform(), kind, true, false, std::move(onShellEjected), true);
    ResetCameraLookAndRelease();
    if (shotGunFocus) shotGunFocus->EndExternalControl();
    // Input stays locked through the notification and supply, and is released below once state is
    // back to Gameplay.
    if (emptied) {
        co_await RunNotificationFlow(NotificationMessageKind::AmmoDepleted, ammoDepletedNotificationMessage);
        co_await RunAmmoBoxSupplyFlow();
        state = GameFlowState::Gameplay;
    }
    SetPlayerInputLocked(false);
    ejectCurrentShellRoutine.Clear();
}
