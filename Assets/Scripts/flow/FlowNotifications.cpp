// Notifications on the table screen.
#include "flow/FlowNotifications.h"

#include "core/Engine.h"
#include "flow/FlowStage.h"
#include "screens/NotificationScreenController.h"

// Shows a message as one sequence: publish the start, turn the camera to the screen, display the
// text, wait, turn back if the settings say so, restore the regular view and publish the end.
// Without a camera it displays and waits but leaves input and look alone. The turn and ammo
// messages pass their configured text to this routine, and the camera moves and display calls can
// also be used on their own. Display calls do nothing without a screen.
eng::Routine FlowNotifications::RunNotificationFlow(NotificationMessageKind kind, std::string message, bool handBackInput) {
    GameEventBus::Publish(NotificationFlowStartedEvent(kind, message));
    eng::Transform* camera = stage.CameraTransform();
    if (!camera) {
        DisplayNotification(message);
        if (settings.notificationDisplayDuration > 0.0f) co_await eng::WaitForSeconds(settings.notificationDisplayDuration);
    } else {
        // Stored before the camera moves, so it returns to where it stood, which need not be the
        // resting pose.
        const WorldPose returnPose{camera->Position(), camera->Rotation()};
        stage.TakeCamera();
        co_await MoveCameraToScreen(camera);
        GameEventBus::Publish(NotificationCameraArrivedEvent(kind, message));
        DisplayNotification(message);
        if (settings.notificationDisplayDuration > 0.0f) co_await eng::WaitForSeconds(settings.notificationDisplayDuration);
        if (settings.returnCameraAfterNotification)
            co_await stage.TweenCamera(camera, returnPose, settings.notificationCameraReturnDuration,
                                       &settings.notificationCamera.transitionCurve);
        // Handed back only in this branch, because only here was TakeCamera called, and only after
        // the return move, so the player's look does not compete with the tween.
        if (handBackInput) {
            stage.SetCameraLookExternal(false);
            stage.SetPlayerInputLocked(false);
        }
    }
    // Comes before the completed event, so its handlers run after the request for the regular
    // view.
    RestoreRegularNotification();
    GameEventBus::Publish(NotificationFlowCompletedEvent(kind, message));
}

eng::Routine FlowNotifications::RunAmmoDepletedNotification(bool handBackInput) {
    co_await RunNotificationFlow(NotificationMessageKind::AmmoDepleted, settings.ammoDepletedNotificationMessage, handBackInput);
}

eng::Routine FlowNotifications::RunEnemyTurnNotification() {
    co_await RunNotificationFlow(NotificationMessageKind::TurnChanged, settings.turnChangedNotificationMessage);
}

eng::Routine FlowNotifications::RunPlayerTurnNotification() {
    co_await RunNotificationFlow(NotificationMessageKind::TurnChanged, settings.playerTurnChangedNotificationMessage);
}

eng::Routine FlowNotifications::MoveCameraToScreen(eng::Transform* camera) {
    const TransformPose& pose = settings.notificationCamera;
    co_await stage.TweenCamera(camera, {pose.position, eng::Euler(pose.eulerAngles)}, pose.moveDuration, &pose.transitionCurve);
}

// Uses the pose stored by CaptureRestingPoses, unlike RunNotificationFlow, which goes back to
// where the camera stood when the message began.
eng::Routine FlowNotifications::ReturnCameraToRest(eng::Transform* camera) {
    co_await stage.TweenCamera(camera, stage.RestingCameraPose(), settings.notificationCameraReturnDuration,
                               &settings.notificationCamera.transitionCurve);
}

void FlowNotifications::DisplayNotification(const std::string& message) {
    if (settings.notificationScreen) settings.notificationScreen->Show(message);
}

void FlowNotifications::DisplayVictoryNotification(const VictoryRewardInfo& reward) {
    if (settings.notificationScreen) settings.notificationScreen->ShowVictory(reward);
}

void FlowNotifications::RestoreRegularNotification() {
    if (settings.notificationScreen) settings.notificationScreen->ShowRegular();
}
