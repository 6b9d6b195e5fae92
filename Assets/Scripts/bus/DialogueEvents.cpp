/*
 * Gives each telephone reason its enumerator's name as text.
 */
#include "bus/DialogueEvents.h"

const char* ToString(PhoneResponseId value) {
    switch (value) {
        case PhoneResponseId::Default: return "Default";
        case PhoneResponseId::PlayerHealthTooHighForRoguelikeButton: return "PlayerHealthTooHighForRoguelikeButton";
        case PhoneResponseId::RoguelikeButtonAlreadyUsedThisLevel: return "RoguelikeButtonAlreadyUsedThisLevel";
        case PhoneResponseId::PlayerFirstReachedLowHealth: return "PlayerFirstReachedLowHealth";
        case PhoneResponseId::PlayerSelectedRoguelikeReward: return "PlayerSelectedRoguelikeReward";
    }
    // Reached by values outside the enum, such as 0. Without a default case, compilers can warn
    // about an enumerator missing above.
    return "Unknown";
}
