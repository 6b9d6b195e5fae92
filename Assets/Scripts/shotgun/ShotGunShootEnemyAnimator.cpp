/*
 * Exposes the shared PlayShot routine as the shoot-the-enemy entry point.
 */
#include "shotgun/ShotGunShootEnemyAnimator.h"

eng::Routine ShotGunShootEnemyAnimator::PlayShootEnemy(ShotGunShellKind shellKind, ShotGunFireEffectContext fireEffectContext) {
    return PlayShot(shellKind, fireEffectContext);
}
