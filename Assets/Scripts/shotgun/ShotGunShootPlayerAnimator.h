#pragma once
#include "shotgun/ShotGunShootAnimator.h"

// Plays shots aimed at the player; borrows missing fire effects from the shoot-enemy animator on
// the same object.
class ShotGunShootPlayerAnimator : public eng::ComponentBase<ShotGunShootPlayerAnimator, ShotGunShootAnimator> {
public:
    eng::Routine PlayShootPlayer(ShotGunShellKind shellKind,
                                 ShotGunFireEffectContext fireEffectContext = ShotGunFireEffectContext::PlayerShootsPlayer);
};
