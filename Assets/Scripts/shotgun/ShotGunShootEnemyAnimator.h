#pragma once
#include "shotgun/ShotGunShootAnimator.h"

// Plays shots aimed at the enemy; borrows missing fire effects from the shoot-player animator on
// the same object.
class ShotGunShootEnemyAnimator : public eng::ComponentBase<ShotGunShootEnemyAnimator, ShotGunShootAnimator> {
public:
    eng::Routine PlayShootEnemy(ShotGunShellKind shellKind,
                                ShotGunFireEffectContext fireEffectContext = ShotGunFireEffectContext::PlayerShootsEnemy);
};
