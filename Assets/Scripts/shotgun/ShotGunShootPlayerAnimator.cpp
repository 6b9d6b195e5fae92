/*
 * Exposes the shared PlayShot routine as the entry point for shooting the player.
 */
#include "shotgun/ShotGunShootPlayerAnimator.h"

eng::Routine ShotGunShootPlayerAnimator::PlayShootPlayer(ShotGunShellKind shellKind, ShotGunFireEffectContext fireEffectContext) {
    return PlayShot(shellKind, fireEffectContext);
}
