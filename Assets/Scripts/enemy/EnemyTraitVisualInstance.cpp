/*
 * Stores controller and trait together, replacing any pair set before.
 */
#include "enemy/EnemyTraitVisualInstance.h"

void EnemyTraitVisualInstance::Initialize(EnemyTraitController* controller, EnemyTrait shownTrait) {
    traitController = controller;
    trait = shownTrait;
}
