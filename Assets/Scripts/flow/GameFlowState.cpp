// Names of the game flow's phases.
#include "flow/GameFlowState.h"

// Gives the enumerator's name of a game flow state as a string literal, which the caller need not
// free.
const char* ToString(GameFlowState state) {
    using S = GameFlowState;
    switch (state) {
        case S::NotStarted: return "NotStarted";
        case S::InputLocked: return "InputLocked";
        case S::AmmoBoxFalling: return "AmmoBoxFalling";
        case S::SpawningBullets: return "SpawningBullets";
        case S::OpeningAmmoBox: return "OpeningAmmoBox";
        case S::Gameplay: return "Gameplay";
        case S::VictorySettlement: return "VictorySettlement";
        case S::NextLevelTransition: return "NextLevelTransition";
    }
    // Reached only by a value outside the enum, such as a cast 8.
    return "Unknown";
}
