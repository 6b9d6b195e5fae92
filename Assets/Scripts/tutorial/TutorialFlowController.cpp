// The tutorials' script, their triggers and queue, and the camera tour of each call.
#include "tutorial/TutorialFlowController.h"

#include "camera/LimitedCameraLook.h"
#include "camera/WASDCameraMovement.h"
#include "core/Engine.h"
#include "dialogue/PhoneFocusDialogue.h"
#include "interaction/FocusableObject.h"
#include "render/Camera.h"
#include "shotgun/ShotGunState.h"
#include "tween/TweenSystem.h"

namespace {

using Id = TutorialFlowController::TutorialId;
using Kind = TutorialFlowController::TutorialCameraKind;
using Step = TutorialFlowController::TutorialStep;

std::vector<Step> StepsOf(Id id) {
    switch (id) {
        case Id::StartGame:
            return {{"你来了。。。很好", Kind::None},
                    {"让我们来玩一场游戏吧", Kind::None},
                    {"只要你活着，你就有可能救出你的家人", Kind::None},
                    {"先让我来给你介绍游戏规则", Kind::None},
                    {"你需要击败对面的敌人", Kind::Enemy},
                    {"而你的武器是这把枪", Kind::ShotGun},
                    {"这是即将上膛的子弹", Kind::BulletInfo},
                    {"现在，去拿起枪", Kind::None}};
        case Id::FirstPickUpShotGun:
            return {{"很好，你需要给枪装弹", Kind::None}, {"装弹会以随机的顺序装弹", Kind::None}};
        case Id::FirstReload:
            return {{"接下来你可以选择朝自己开枪还是朝敌人开枪", Kind::None},
                    {"朝自己开枪后还是你的回合，朝敌人开枪后则交换回合", Kind::None},
                    {"开始你的选择吧", Kind::None}};
        case Id::FirstShot:
            return {{"现在让我给你介绍其他东西", Kind::None},
                    {"这里显示的是已知的子弹信息", Kind::BulletDisplay},
                    {"这是敌人的行动序列", Kind::EnemyAction},
                    {"这是道具商店，你可以买道具使用", Kind::Shop},
                    {"以及最后", Kind::None},
                    {"至于那个按钮，不到走投无路可别去按它。。。", Kind::Button},
                    {"开始你的游戏吧", Kind::None}};
        case Id::EnterSecondLevel:
            return {{"幸运不错。。。", Kind::None},
                    {"但接下来就不一定这么好运了", Kind::None},
                    {"这是敌人的特性，敌人会更加强大", Kind::EnemyTraitItem},
                    {"这是你们的护符，不需要主动使用就能触发", Kind::TalismanItem},
                    {"继续你的游戏吧", Kind::None}};
    }
    // Reached only for an id without a case; QueueTutorial drops a tutorial with no steps.
    return {};
}

}  // namespace

TutorialFlowController::TutorialDefinition TutorialFlowController::CreateTutorial(TutorialId id) { return {id, StepsOf(id)}; }

std::optional<TutorialFlowController::TutorialId> TutorialFlowController::ActiveTutorialId() const {
    if (!activeTutorial) return std::nullopt;
    return activeTutorial->Id;
}

eng::Transform* TutorialFlowController::PoseFor(TutorialCameraKind kind) const {
    switch (kind) {
        case Kind::Enemy: return enemyCameraPose.Get();
        case Kind::ShotGun: return shotGunCameraPose.Get();
        case Kind::BulletInfo: return bulletInfoCameraPose.Get();
        case Kind::BulletDisplay: return bulletDisplayCameraPose.Get();
        case Kind::EnemyAction: return enemyActionCameraPose.Get();
        case Kind::Shop: return shopCameraPose.Get();
        case Kind::Button: return buttonCameraPose.Get();
        // The trait and talisman poses are optional: without them these steps use the enemy action
        // pose and the button pose.
        case Kind::EnemyTraitItem: return enemyTraitItemCameraPose ? enemyTraitItemCameraPose.Get() : enemyActionCameraPose.Get();
        case Kind::TalismanItem: return talismanItemCameraPose ? talismanItemCameraPose.Get() : buttonCameraPose.Get();
        // None ends up here, and MoveCameraTo takes the null as "do not move".
        default: return nullptr;
    }
}

// --- lifecycle ---

void TutorialFlowController::Awake() { ResolveReferences(); }

// Fills only the references that are still null, so assigned ones are kept and the method can be
// called again later.
void TutorialFlowController::ResolveReferences() {
    if (!phone) phone = eng::FindFirst<PhoneFocusDialogue>();
    if (!cameraTransform)
        if (eng::Camera* camera = eng::Camera::Main()) cameraTransform = &camera->GetTransform();
    if (cameraTransform) {
        if (!cameraMovement) cameraMovement = cameraTransform->GetGameObject().GetComponent<WASDCameraMovement>();
        if (!cameraLook) cameraLook = cameraTransform->GetGameObject().GetComponent<LimitedCameraLook>();
    }
    // The gun's focusable is looked up on the same object as its ShotGunState. If there is no gun
    // yet, this stays null and HandleObjectFocusStarted tries again.
    if (!shotGunFocus)
        if (ShotGunState* gun = eng::FindFirst<ShotGunState>()) shotGunFocus = gun->GetComponent<FocusableObject>();
}

void TutorialFlowController::OnEnable() {
    gameFlowStartedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleGameFlowStarted);
    objectFocusStartedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleObjectFocusStarted);
    reloadCompletedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleReloadCompleted);
    shootPlayerCompletedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleShootPlayerCompleted);
    shootEnemyCompletedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleShootEnemyCompleted);
    levelProgressChangedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleLevelProgressChanged);
    dialogueLineStartedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandleDialogueLineStarted);
    phoneDialogueCompletedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandlePhoneDialogueCompleted);
    playerInputLockChangedSubscription = GameEventBus::Subscribe(this, &TutorialFlowController::HandlePlayerInputLockChanged);
    enemyTurnIntentSequenceExecutionSubscription =
        GameEventBus::Subscribe(this, &TutorialFlowController::HandleEnemyTurnIntentSequenceExecutionChanged);
}

void TutorialFlowController::OnDisable() {
    gameFlowStartedSubscription.Dispose();
    objectFocusStartedSubscription.Dispose();
    reloadCompletedSubscription.Dispose();
    shootPlayerCompletedSubscription.Dispose();
    shootEnemyCompletedSubscription.Dispose();
    levelProgressChangedSubscription.Dispose();
    dialogueLineStartedSubscription.Dispose();
    phoneDialogueCompletedSubscription.Dispose();
    playerInputLockChangedSubscription.Dispose();
    enemyTurnIntentSequenceExecutionSubscription.Dispose();
    // The tween's completion callback writes to this component, so the move is ended here. A
    // ReturnCameraToDefaultPose waiting on it resumes with completed false.
    KillCameraTween();
    // Mid-flow the flow owns the controls and hands them back itself.
    if (!playerInputLocked) SetCameraControlsLocked(false);
    // Both flags are cleared so that an unlock event after the component is enabled again does not
    // carry out a release left over from before.
    holdsCameraControls = false;
    cameraReleasePending = false;
}

// --- triggers and the queue ---

void TutorialFlowController::HandleGameFlowStarted(const GameFlowStartedEvent&) {
    Trigger(Id::StartGame, playStartGameTutorial, startGameTutorialQueued);
}

void TutorialFlowController::HandleObjectFocusStarted(const ObjectFocusStartedEvent& e) {
    if (!shotGunFocus) ResolveReferences();
    // Other objects publish the same event; only focus on the gun's own object counts as picking
    // it up.
    if (!shotGunFocus || !e.FocusTarget || e.FocusTarget.Get() != shotGunFocus->Owner()) return;
    Trigger(Id::FirstPickUpShotGun, playFirstPickUpShotGunTutorial, firstPickUpShotGunTutorialQueued);
}

void TutorialFlowController::HandleReloadCompleted(const ReloadCompletedEvent&) {
    Trigger(Id::FirstReload, playFirstReloadTutorial, firstReloadTutorialQueued);
}

void TutorialFlowController::HandleShootPlayerCompleted(const ShootPlayerCompletedEvent&) {
    // Shares its id and flag with HandleShootEnemyCompleted: whichever shot completes first queues
    // FirstShot, and the other then finds the flag set.
    Trigger(Id::FirstShot, playFirstShotTutorial, firstShotTutorialQueued);
}

void TutorialFlowController::HandleShootEnemyCompleted(const ShootEnemyCompletedEvent&) {
    Trigger(Id::FirstShot, playFirstShotTutorial, firstShotTutorialQueued);
}

void TutorialFlowController::HandleLevelProgressChanged(const LevelProgressChangedEvent& e) {
    if (e.CurrentLevel == 2) Trigger(Id::EnterSecondLevel, playEnterSecondLevelTutorial, enterSecondLevelTutorialQueued);
}

// The flag is set first: a tutorial is queued at most once, even when queuing fails.
void TutorialFlowController::Trigger(TutorialId id, bool enabled, bool& queuedFlag) {
    // A disabled tutorial returns before the flag is set, so enabling it later still lets the next
    // event queue it.
    if (!enabled || queuedFlag) return;
    queuedFlag = true;
    QueueTutorial(CreateTutorial(id));
}

void TutorialFlowController::QueueTutorial(TutorialDefinition tutorial) {
    if (tutorial.Steps.empty()) return;
    if (!phone) phone = eng::FindFirst<PhoneFocusDialogue>();
    if (!phone) return;
    pendingTutorials.push_back(std::move(tutorial));
    // One runner serves the whole queue. A tutorial added while it runs is picked up by the loop
    // in RunQueue, so two calls never overlap.
    if (!queueRoutine && IsActiveAndEnabled()) queueRoutine = StartRoutine(RunQueue());
}

eng::Routine TutorialFlowController::RunQueue() {
    while (!pendingTutorials.empty()) {
        // Moved out and popped before the await, since handlers may push to the queue while this
        // tutorial is running.
        TutorialDefinition next = std::move(pendingTutorials.front());
        pendingTutorials.pop_front();
        co_await RunTutorial(std::move(next));
    }
    // QueueTutorial tests this handle, so it must be empty before a later tutorial can start a new
    // runner.
    queueRoutine.Clear();
}

eng::Routine TutorialFlowController::RunTutorial(TutorialDefinition tutorial) {
    // Holds the call back until the flow has lifted the input lock and the enemy's sequence has
    // ended, both tracked by event handlers below.
    co_await eng::WaitUntil([this] { return !playerInputLocked && !enemyTurnRunning; });
    // Reset before the call starts; a true left by the previous tutorial would end the wait below
    // at once.
    activePhoneDialogueCompleted = false;
    std::vector<DialogueLine> lines;
    for (const TutorialStep& step : tutorial.Steps) lines.emplace_back(speakerName, step.Text);
    // The lines are built first because this moves the steps away. It must also precede
    // StartIncomingCall, as line events are ignored while no tutorial is active.
    activeTutorial = std::move(tutorial);
    // Passing this as the source lets the two dialogue handlers tell this call from calls started
    // by others.
    if (phone) phone->StartIncomingCall(lines, this);
    co_await eng::WaitUntil([this] { return activePhoneDialogueCompleted; });
    // The camera goes back before the controls are released, so the player cannot steer it during
    // the return.
    co_await ReturnCameraToDefaultPose();
    activeTutorial.reset();
    ReleaseCameraControls();
}

// --- the call ---

void TutorialFlowController::HandleDialogueLineStarted(const DialogueLineStartedEvent& e) {
    if (!activeTutorial || !(e.Source == this)) return;
    if (e.LineIndex < 0 || e.LineIndex >= static_cast<int>(activeTutorial->Steps.size())) return;
    // Locks on every line, including those without a pose, so the player cannot move the camera
    // between two stops of the tour.
    LockCameraControls();
    // Never move the camera while the flow moves it.
    if (playerInputLocked) return;
    MoveCameraTo(PoseFor(activeTutorial->Steps[static_cast<std::size_t>(e.LineIndex)].CameraKind), cameraMoveDuration);
}

void TutorialFlowController::HandlePhoneDialogueCompleted(const PhoneDialogueCompletedEvent& e) {
    // Both the phone and the source must match, or the end of another conversation would finish
    // this tutorial's wait.
    if (phone && e.Phone == phone && e.DialogueSource == this) activePhoneDialogueCompleted = true;
}

void TutorialFlowController::HandlePlayerInputLockChanged(const PlayerInputLockChangedEvent& e) {
    playerInputLocked = e.Locked;
    // Carries out the release that ReleaseCameraControls put off while the input was locked.
    if (!e.Locked && cameraReleasePending) ReleaseCameraControls();
}

void TutorialFlowController::HandleEnemyTurnIntentSequenceExecutionChanged(const EnemyTurnIntentSequenceExecutionChangedEvent& e) {
    enemyTurnRunning = e.Active;
}

// --- the camera ---

eng::Sequence TutorialFlowController::StartCameraMove(eng::Transform& pose, float duration) {
    // Ends the previous move first; otherwise two sequences would drive the same transform when a
    // line starts before the last move is done.
    KillCameraTween();
    eng::Transform& camera = *cameraTransform;
    eng::TweenSystem& tweens = eng::Tweens();
    const eng::Vec3 position = pose.Position();
    const eng::Quat rotation = pose.Rotation();
    // The callback holds this reference instead of the plain one above, so it can test whether the
    // transform still exists.
    eng::Ref<eng::Transform> target = &camera;
    cameraTween = tweens.CreateSequence();
    cameraTween.Join(tweens.Move(camera, position, duration).SetEase(cameraMoveCurve))
        .Join(tweens.Rotate(camera, rotation, duration).SetEase(cameraMoveCurve))
        .SetRealTime()
        .OnComplete([this, target, position, rotation] {
            if (target) target->SetPositionAndRotation(position, rotation);
            cameraTween = {};
        });
    return cameraTween;
}

void TutorialFlowController::MoveCameraTo(eng::Transform* pose, float duration) {
    if (!cameraTransform || !pose) return;
    StartCameraMove(*pose, duration);
}

eng::Routine TutorialFlowController::ReturnCameraToDefaultPose() {
    // With the input locked the flow may be moving the camera, so the return is skipped and
    // RunTutorial goes straight on.
    if (!cameraTransform || !defaultCameraPose || playerInputLocked) co_return;
    const eng::Sequence move = StartCameraMove(*defaultCameraPose, returnCameraDuration);
    // False when the move was killed, by a newer move or by OnDisable; the camera is then left as
    // it is.
    const bool completed = co_await move.WaitForCompletionOrKill();
    // Clears the handle only if it is still this move, so a newer one stays killable.
    if (cameraTween == move) cameraTween = {};
    // The references are tested again because either object may have gone during the wait.
    if (!completed || !cameraTransform || !defaultCameraPose) co_return;
    // Reads the pose afresh, so the camera ends on it even if it moved during the tween.
    cameraTransform->SetPositionAndRotation(defaultCameraPose->Position(), defaultCameraPose->Rotation());
    if (cameraLook) cameraLook->ResetLookToStartingRotation();
}

void TutorialFlowController::KillCameraTween() {
    // Also called with an empty handle, as before the first move.
    cameraTween.Kill();
    cameraTween = {};
}

void TutorialFlowController::LockCameraControls() {
    holdsCameraControls = true;
    // A new lock cancels a release still waiting, which would otherwise free the controls in the
    // middle of this call.
    cameraReleasePending = false;
    SetCameraControlsLocked(true);
}

// A release while the flow holds the input lock would hand the camera back in the middle of the
// flow's own move: it waits for the flow to lift the lock.
void TutorialFlowController::ReleaseCameraControls() {
    if (playerInputLocked) {
        // Pending only if a line has locked the controls. A tutorial that never did so leaves
        // nothing to undo when the flow unlocks.
        cameraReleasePending = holdsCameraControls;
        return;
    }
    cameraReleasePending = false;
    holdsCameraControls = false;
    SetCameraControlsLocked(false);
}

void TutorialFlowController::SetCameraControlsLocked(bool locked) {
    // Either component may be missing from the camera; the other is still switched.
    if (cameraMovement) cameraMovement->SetMovementLocked(locked);
    if (cameraLook) {
        cameraLook->SetLookLocked(locked);
        cameraLook->SetExternalControl(locked);
    }
}
