#pragma once
// The five scripted tutorials: each triggered once by a game event, spoken by the telephone when
// the player's input is free, with the camera visiting what each line talks about.
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "core/GameObject.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

class FocusableObject;
class LimitedCameraLook;
class PhoneFocusDialogue;
class WASDCameraMovement;

// Tutorials never overlap: they queue in trigger order and each waits for the previous one to
// bring the camera home. The game flow owns the camera while it holds the player's input lock, so
// the tutorial neither moves the camera then nor hands the controls back until the lock is lifted.
class TutorialFlowController : public eng::ComponentBase<TutorialFlowController> {
public:
    enum class TutorialId { StartGame = 1, FirstPickUpShotGun = 2, FirstReload = 3, FirstShot = 4, EnterSecondLevel = 5 };
    enum class TutorialCameraKind {
        None = 0,
        Enemy = 1,
        ShotGun = 2,
        BulletInfo = 3,
        BulletDisplay = 4,
        EnemyAction = 5,
        Shop = 6,
        Button = 7,
        EnemyTraitItem = 8,
        TalismanItem = 9,
    };
    struct TutorialStep {
        std::string Text;
        TutorialCameraKind CameraKind = TutorialCameraKind::None;
    };
    struct TutorialDefinition {
        TutorialId Id = TutorialId::StartGame;
        std::vector<TutorialStep> Steps;
    };

    // Authored settings.
    eng::Ref<PhoneFocusDialogue> phone;         // the first in the scene when empty
    eng::Ref<eng::Transform> cameraTransform;   // the main camera's when empty
    eng::Ref<WASDCameraMovement> cameraMovement;  // on the camera object when empty
    eng::Ref<LimitedCameraLook> cameraLook;       // on the camera object when empty
    eng::Ref<FocusableObject> shotGunFocus;       // on the first shotgun's object when empty
    eng::Ref<eng::Transform> defaultCameraPose;
    eng::Ref<eng::Transform> enemyCameraPose;
    eng::Ref<eng::Transform> shotGunCameraPose;
    eng::Ref<eng::Transform> bulletInfoCameraPose;
    eng::Ref<eng::Transform> bulletDisplayCameraPose;
    eng::Ref<eng::Transform> enemyActionCameraPose;
    eng::Ref<eng::Transform> shopCameraPose;
    eng::Ref<eng::Transform> buttonCameraPose;
    eng::Ref<eng::Transform> enemyTraitItemCameraPose;  // the enemy action pose when empty
    eng::Ref<eng::Transform> talismanItemCameraPose;    // the button pose when empty
    float cameraMoveDuration = 0.45f;
    float returnCameraDuration = 0.45f;
    eng::EaseCurve cameraMoveCurve;  // 3t² − 2t³; an empty curve moves linearly
    bool playStartGameTutorial = true;
    bool playFirstPickUpShotGunTutorial = true;
    bool playFirstReloadTutorial = true;
    bool playFirstShotTutorial = true;
    bool playEnterSecondLevelTutorial = true;
    std::string speakerName = "Phone";

    // The fixed script of each tutorial, built afresh every time.
    static TutorialDefinition CreateTutorial(TutorialId id);
    // The pose a line's camera kind shows, after the fallbacks; null for none.
    eng::Transform* PoseFor(TutorialCameraKind kind) const;

    bool HasActiveTutorial() const { return activeTutorial.has_value(); }
    std::optional<TutorialId> ActiveTutorialId() const;
    std::size_t PendingTutorialCount() const { return pendingTutorials.size(); }
    bool IsQueueRunning() const { return static_cast<bool>(queueRoutine); }

    void HandleGameFlowStarted(const GameFlowStartedEvent&);
    void HandleObjectFocusStarted(const ObjectFocusStartedEvent& e);
    void HandleReloadCompleted(const ReloadCompletedEvent&);
    void HandleShootPlayerCompleted(const ShootPlayerCompletedEvent&);
    void HandleShootEnemyCompleted(const ShootEnemyCompletedEvent&);
    void HandleLevelProgressChanged(const LevelProgressChangedEvent& e);
    void HandleDialogueLineStarted(const DialogueLineStartedEvent& e);
    void HandlePhoneDialogueCompleted(const PhoneDialogueCompletedEvent& e);
    void HandlePlayerInputLockChanged(const PlayerInputLockChangedEvent& e);
    void HandleEnemyTurnIntentSequenceExecutionChanged(const EnemyTurnIntentSequenceExecutionChangedEvent& e);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void ResolveReferences();
    void Trigger(TutorialId id, bool enabled, bool& queuedFlag);
    void QueueTutorial(TutorialDefinition tutorial);
    eng::Routine RunQueue();
    eng::Routine RunTutorial(TutorialDefinition tutorial);
    eng::Routine ReturnCameraToDefaultPose();
    eng::Sequence StartCameraMove(eng::Transform& pose, float duration);
    void MoveCameraTo(eng::Transform* pose, float duration);
    void KillCameraTween();
    void LockCameraControls();
    void ReleaseCameraControls();
    void SetCameraControlsLocked(bool locked);

    std::deque<TutorialDefinition> pendingTutorials;
    EventSubscription gameFlowStartedSubscription;
    EventSubscription objectFocusStartedSubscription;
    EventSubscription reloadCompletedSubscription;
    EventSubscription shootPlayerCompletedSubscription;
    EventSubscription shootEnemyCompletedSubscription;
    EventSubscription levelProgressChangedSubscription;
    EventSubscription dialogueLineStartedSubscription;
    EventSubscription phoneDialogueCompletedSubscription;
    EventSubscription playerInputLockChangedSubscription;
    EventSubscription enemyTurnIntentSequenceExecutionSubscription;
    eng::RoutineHandle queueRoutine;
    eng::Sequence cameraTween;
    std::optional<TutorialDefinition> activeTutorial;
    bool startGameTutorialQueued = false;
    bool firstPickUpShotGunTutorialQueued = false;
    bool firstReloadTutorialQueued = false;
    bool firstShotTutorialQueued = false;
    bool enterSecondLevelTutorialQueued = false;
    bool activePhoneDialogueCompleted = false;
    bool playerInputLocked = false;
    // The flow lifts the input lock between the enemy's shots; the player's turn is not back yet.
    bool enemyTurnRunning = false;
    // The tutorial holds the camera controls; a release asked for while the flow holds the input
    // lock waits for the lock to be lifted.
    bool holdsCameraControls = false;
    bool cameraReleasePending = false;
};
