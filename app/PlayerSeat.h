#pragma once
#include "bus/GameEventBus.h"
#include "flow/GameFlowController.h"
#include "shotgun/ShotGunState.h"

// What the player can see and do at the table: whether the turn is theirs, and its buttons.
class PlayerSeat {
public:
    PlayerSeat();

    bool MayAct() const;

    eng::Ref<GameFlowController> flow;
    eng::Ref<ShotGunState> shotGun;
    bool inputLocked = true;
    bool ended = false;
    bool won = false;

private:
    EventSubscription inputLockSubscription;
    EventSubscription gameEndedSubscription;
};
