#include "shotgun/ShotGunShootPlayerAnimator.h"

#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "core/GameObject.h"

eng::Routine ShotGunShootPlayerAnimator::PlayShootPlayer(ShotGunShellKind shellKind, ShotGunFireEffectContext fireEffectContext) {
    return PlayShot(shellKind, fireEffectContext);
}

const ShotGunShootAnimator* ShotGunShootPlayerAnimator::FindTwin() const { return GetComponent<ShotGunShootEnemyAnimator>(); }
