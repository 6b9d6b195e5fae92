#pragma once
#include "enemy/EnemyTraitController.h"
#include "core/GameObject.h"

// Marks an object on the table as the visual of one trait of one enemy, so that the object can be
// found and removed when that trait goes.
class EnemyTraitVisualInstance : public eng::ComponentBase<EnemyTraitVisualInstance> {
public:
    EnemyTraitController* TraitController() const { return traitController.Get(); }
    void SetTraitController(EnemyTraitController* controller) { traitController = controller; }
    EnemyTrait Trait() const { return trait; }
    void SetTrait(EnemyTrait value) { trait = value; }
    void Initialize(EnemyTraitController* controller, EnemyTrait shownTrait);

private:
    eng::Ref<EnemyTraitController> traitController;
    EnemyTrait trait = EnemyTrait::Regeneration;
};
