// Reveal, invert and eject of the current shell after an item was used.
#include "flow/ShellItemFlows.h"

#include "core/Engine.h"
#include "core/Format.h"
#include "core/Log.h"
#include "core/Text.h"
#include "flow/AmmoSupplyFlow.h"
#include "flow/FlowNotifications.h"
#include "flow/FlowStage.h"
#include "flow/ShotRoutine.h"
#include "items/UsableItem.h"
#include "props/DissolveAnimator.h"
#include "shotgun/ShotGunState.h"

// Applies a used item's effect to the shell that is next to fire. The static helpers find the item
// behind a focus target and tell which effect it has; for a reveal or an inversion the action must
// be stored with SetRevealAction before RunRevealCurrentShellFlow, because PerformRevealAction
// reads that field. Once a flow has taken the camera, it does its work there, releases the camera
// and unlocks input as its last step.
UsableItem* ShellItemFlows::FindUsableItem(eng::Object* target) {
    if (!target) return nullptr;
    if (auto* item = dynamic_cast<UsableItem*>(target)) return item;
    eng::GameObject* object = dynamic_cast<eng::GameObject*>(target);
    // A component leads to its owning object; a target that is neither object nor component leaves
    // the pointer null, and the result is null too.
    if (auto* component = dynamic_cast<eng::Component*>(target)) object = &component->GetGameObject();
    return object ? object->GetComponentInParent<UsableItem>(true) : nullptr;
}

// Writes the action only when it returns true; on false the caller's variable is untouched.
bool ShellItemFlows::TryGetRevealAction(const UsableItem* item, RevealCurrentShellFlowAction& action) {
    if (!item) return false;
    const bool inverts = item->HasEffect(UsableItem::ItemEffect::InvertCurrentShotGunShell);
    if (!inverts && !item->HasEffect(UsableItem::ItemEffect::RevealCurrentShotGunShell)) return false;
    // Inversion wins when an item has both effects, and PerformRevealAction still announces the
    // resulting shell.
    action = inverts ? RevealCurrentShellFlowAction::Invert : RevealCurrentShellFlowAction::Reveal;
    return true;
}

bool ShellItemFlows::EjectsCurrentShell(const UsableItem* item) {
    return item && item->HasEffect(UsableItem::ItemEffect::EjectCurrentShotGunShell);
}

eng::Routine ShellItemFlows::WaitForItemDissolve(eng::Ref<UsableItem> item) {
    // One frame passes first so a dissolve triggered by the use can begin. The item may be
    // destroyed in that time, hence the test after the wait and not before.
    co_await eng::NextFrame();
    if (!item) co_return;
    // Held as a Ref, so the loop below also ends when the animator is destroyed along with its
    // item.
    eng::Ref<DissolveAnimator> dissolve = item->GetComponent<DissolveAnimator>();
    if (!dissolve) dissolve = item->GetGameObject().GetComponentInChildren<DissolveAnimator>(true);
    while (dissolve && dissolve->IsPlaying()) co_await eng::NextFrame();
}

std::string ShellItemFlows::PerformRevealAction() {
    if (revealCurrentShellFlowAction == RevealCurrentShellFlowAction::Invert) {
        // The peek below sees the inverted shell only if the inversion happens inside this call,
        // so its handler must not put it off.
        GameEventBus::Publish(InvertCurrentShotGunShellRequestedEvent{});
    } else {
        GameEventBus::Publish(RevealCurrentShotGunShellRequestedEvent{});
    }
    // The message follows the shell as it is now, after an inversion.
    ShotGunShellKind kind;
    std::string message;
    const FlowStageSettings& table = stage.Settings();
    // Peeking leaves the shell loaded; it can still be fired or ejected afterwards.
    if (table.shotGunState && table.shotGunState->TryPeekNextShell(kind)) {
        if (ShotGunShellRules::IsLive(kind)) {
            message = settings.liveShellRevealMessage;
        } else if (kind == ShotGunShellKind::Blank) {
            message = settings.blankShellRevealMessage;
        }
    }
    // No notification appears without a shell, for a kind that is neither live nor blank, or when
    // the configured text is blank.
    if (!eng::IsNullOrWhiteSpace(message)) notifications.DisplayNotification(message);
    return message;
}

eng::Routine ShellItemFlows::RunRevealCurrentShellFlow() {
    eng::Transform* camera = stage.CameraTransform();
    if (!camera) {
        eng::Log::Warning("Cannot move camera for reveal current shell flow because the camera transform is missing.", &stage.Owner());
        // Without a camera the effect and the message still happen, just with no movement around
        // them.
        PerformRevealAction();
        if (settings.revealCurrentShellDisplayDuration > 0.0f) co_await eng::WaitForSeconds(settings.revealCurrentShellDisplayDuration);
        notifications.RestoreRegularNotification();
        co_return;
    }
    const TransformPose& pose = settings.revealCurrentShellCamera;
    stage.TakeCamera();
    co_await stage.TweenCamera(camera, {pose.position, eng::Euler(pose.eulerAngles)}, pose.moveDuration, &pose.transitionCurve);
    // Runs only after the camera has arrived, so the effect and its message start in the close
    // view.
    PerformRevealAction();
    if (settings.revealCurrentShellDisplayDuration > 0.0f) co_await eng::WaitForSeconds(settings.revealCurrentShellDisplayDuration);
    notifications.RestoreRegularNotification();
    co_await stage.TweenCamera(camera, stage.RestingCameraPose(), settings.revealCurrentShellCameraReturnDuration,
                               &pose.transitionCurve);
    stage.ResetCameraLookAndRelease();
    stage.SetPlayerInputLocked(false);
}

eng::Routine ShellItemFlows::RunEjectCurrentShellFlow() {
    if (!stage.HasAvailableShotGunShell()) {
        eng::Log::Warning("Cannot eject current shell because the shotgun has no loaded shell.", &stage.Owner());
        co_return;
    }
    stage.TakeCamera();
    co_await shots.ReturnCameraToInitialPoseBeforePlayerShot();

    stage.SetShotGunExternalControl(true);
    const FlowStageSettings& table = stage.Settings();
    // These values stay in the event when there is no shotgun state to fill them in.
    int shellIndex = -1, shellCount = 0;
    const ShotGunShellKind kind = table.shotGunState ? table.shotGunState->ConsumeNextShell(shellIndex, shellCount) : ShotGunShellKind::Blank;
    // Counted after the shell was taken: one loaded shell leaves 0 and makes this true. A missing
    // shotgun state counts as emptied.
    const bool emptied = !table.shotGunState || table.shotGunState->RemainingShellCount() <= 0;
    stage.LogShellInventory(
        eng::Format("ShotGun ejected shell kind: {0}. After eject: {1}", ToString(kind), stage.LoadedShellSummary()));

    // Captures by value and is handed on, so the event goes out when the bolt is pulled, not when
    // the shell leaves the count.
    std::function<void()> onShellEjected = [kind, shellIndex, shellCount] {
        GameEventBus::Publish(ShotGunShellEjectedEvent(kind, shellIndex, shellCount));
    };
    // The flags ask for the camera-local eject pose before the bolt and for the shotgun's return
    // to rest afterwards.
    co_await shots.RunShootPlayerEjectPhase(stage.CameraTransform(), kind, true, false, std::move(onShellEjected), true);
    stage.ResetCameraLookAndRelease();
    stage.SetShotGunExternalControl(false);
    // The new box comes after the shotgun is released but before input is unlocked, so the player
    // cannot act during the resupply.
    if (emptied) co_await supply.RunResupplyAfterDepletion();
    stage.SetPlayerInputLocked(false);
}
