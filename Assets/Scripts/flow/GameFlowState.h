#pragma once
// Where the game flow is; documents the phase, nothing branches on it.
#include <cstdint>

enum class GameFlowState : std::int32_t {
    NotStarted = 0,
    InputLocked = 1,
    AmmoBoxFalling = 2,
    SpawningBullets = 3,
    OpeningAmmoBox = 4,
    Gameplay = 5,
    VictorySettlement = 6,
    NextLevelTransition = 7,
};

const char* ToString(GameFlowState state);
