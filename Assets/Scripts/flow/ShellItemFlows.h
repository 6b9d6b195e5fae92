#pragma once
// The flows that follow a used item: reveal or invert the current shell, or eject it unfired.
#include <string>

#include "core/GameObject.h"
#include "core/Routine.h"
#include "flow/TransformPose.h"

class AmmoSupplyFlow;
class FlowNotifications;
class FlowStage;
class ShotRoutine;
class UsableItem;

enum class RevealCurrentShellFlowAction : std::int32_t { Reveal = 0, Invert = 1 };

struct RevealShellSettings {
    // --- Reveal current shell flow ---
    // moveDuration, transitionCurve: revealCurrentShellCameraMoveDuration, revealCurrentShellTransitionCurve
    TransformPose revealCurrentShellCamera;
    float revealCurrentShellCameraReturnDuration = 0.45f;
    float revealCurrentShellDisplayDuration = 1.2f;
    std::string liveShellRevealMessage = "Current shell: Live.";
    std::string blankShellRevealMessage = "Current shell: Blank.";
};

class ShellItemFlows {
public:
    ShellItemFlows(const RevealShellSettings& settings, FlowStage& stage, FlowNotifications& notifications, ShotRoutine& shots,
                   AmmoSupplyFlow& supply)
        : settings(settings), stage(stage), notifications(notifications), shots(shots), supply(supply) {}

    // The usable item behind a focus target: the target itself, or the item on its object or the
    // nearest parent that has one.
    static UsableItem* FindUsableItem(eng::Object* target);
    // Whether the item reveals or inverts the current shell, and which of the two.
    static bool TryGetRevealAction(const UsableItem* item, RevealCurrentShellFlowAction& action);
    static bool EjectsCurrentShell(const UsableItem* item);

    eng::Routine WaitForItemDissolve(eng::Ref<UsableItem> item);
    void SetRevealAction(RevealCurrentShellFlowAction action) { revealCurrentShellFlowAction = action; }
    eng::Routine RunRevealCurrentShellFlow();
    eng::Routine RunEjectCurrentShellFlow();

private:
    std::string PerformRevealAction();

    const RevealShellSettings& settings;
    FlowStage& stage;
    FlowNotifications& notifications;
    ShotRoutine& shots;
    AmmoSupplyFlow& supply;
    RevealCurrentShellFlowAction revealCurrentShellFlowAction = RevealCurrentShellFlowAction::Reveal;
};
