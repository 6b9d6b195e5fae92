#pragma once
#include "PlayScript.h"
#include "bus/GameEventBus.h"
#include "flow/GameFlowController.h"
#include "shotgun/ShotGunState.h"

// What the player can see and do at the table: whether the turn is theirs, and its buttons.
class PlayerSeat {
public:
    PlayerSeat();

    bool MayAct() const;
    // Publishes an interaction button's click (the window's scripts); false for other commands.
    static bool Press(PlayCommand::Kind button);

    eng::Ref<GameFlowController> flow;
    eng::Ref<ShotGunState> shotGun;
    bool inputLocked = true;
    bool ended = false;
    bool won = false;

private:
    EventSubscription inputLockSubscription;
    EventSubscription gameEndedSubscription;
};
