/*
 * Names enemy intents and traits for the record trace, which finds these overloads through
 * VisitField; a new enumerator needs its own case here, or it is traced as "Unknown" and cannot be
 * told from an invalid value.
 */
#include "bus/RunEvents.h"

const char* ToString(EnemyTurnIntent value) {
    switch (value) {
        case EnemyTurnIntent::ShootPlayer: return "ShootPlayer";
        case EnemyTurnIntent::ShootSelf: return "ShootSelf";
    }
    return "Unknown";
}

const char* ToString(EnemyTrait value) {
    switch (value) {
        case EnemyTrait::Regeneration: return "Regeneration";
        case EnemyTrait::Thief: return "Thief";
        case EnemyTrait::Greedy: return "Greedy";
        case EnemyTrait::Demon: return "Demon";
        case EnemyTrait::Frenzy: return "Frenzy";
        case EnemyTrait::DoubleFaced: return "DoubleFaced";
        case EnemyTrait::Magician: return "Magician";
    }
    return "Unknown";
}
