/*
 * Names both characters; any other value gives "Unknown".
 */
#include "bus/GameCharacter.h"

const char* ToString(GameCharacter value) {
    switch (value) {
        case GameCharacter::Player: return "Player";
        case GameCharacter::Enemy: return "Enemy";
    }
    return "Unknown";
}
