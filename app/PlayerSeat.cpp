/*
 * Follows input lock and game end through the event bus and joins them with the flow's state to
 * tell whether the player may act now.
 */
#include "PlayerSeat.h"

#include "core/Engine.h"

// Input counts as locked until an event says otherwise, so MayAct starts out false.
PlayerSeat::PlayerSeat() : flow(eng::FindFirst<GameFlowController>()), shotGun(eng::FindFirst<ShotGunState>()) {
    inputLockSubscription = GameEventBus::Subscribe<PlayerInputLockChangedEvent>(
        [this](const PlayerInputLockChangedEvent& e) { inputLocked = e.Locked; });
    gameEndedSubscription = GameEventBus::Subscribe<GameEndedEvent>([this](const GameEndedEvent& e) {
        ended = true;
        won = e.Won;
    });
}

bool PlayerSeat::MayAct() const {
    return !ended && !inputLocked && flow && flow->State() == GameFlowController::GameFlowState::Gameplay &&
           !flow->IsActionFlowRunning();
}
