#pragma once
// The table screen's messages: the notification routine that turns the camera to the screen, shows
// a message and turns back, and the plain show / victory / regular views of the screen.
#include <string>

#include "bus/GameEvents.h"
#include "core/Routine.h"
#include "flow/TransformPose.h"

class FlowStage;
class NotificationScreenController;

struct NotificationFlowSettings {
    // --- Notification flow ---
    eng::Ref<NotificationScreenController> notificationScreen;
    TransformPose notificationCamera;  // moveDuration, transitionCurve: notificationCameraMoveDuration, notificationTransitionCurve
    bool returnCameraAfterNotification = true;
    float notificationCameraReturnDuration = 0.45f;
    float notificationDisplayDuration = 1.2f;
    std::string ammoDepletedNotificationMessage = "Ammo depleted.";
    std::string turnChangedNotificationMessage = "Enemy turn.";
    std::string playerTurnChangedNotificationMessage = "Player turn.";
};

class FlowNotifications {
public:
    FlowNotifications(const NotificationFlowSettings& settings, FlowStage& stage) : settings(settings), stage(stage) {}

    // `handBackInput` false: the caller still holds the table and releases input and look itself.
    eng::Routine RunNotificationFlow(NotificationMessageKind kind, std::string message, bool handBackInput = true);
    eng::Routine RunAmmoDepletedNotification(bool handBackInput);
    eng::Routine RunEnemyTurnNotification();
    eng::Routine RunPlayerTurnNotification();

    // The camera to the screen and back to rest, as the victory shows it.
    eng::Routine MoveCameraToScreen(eng::Transform* camera);
    eng::Routine ReturnCameraToRest(eng::Transform* camera);

    void DisplayNotification(const std::string& message);
    void DisplayVictoryNotification(const VictoryRewardInfo& reward);
    void RestoreRegularNotification();

private:
    const NotificationFlowSettings& settings;
    FlowStage& stage;
};
