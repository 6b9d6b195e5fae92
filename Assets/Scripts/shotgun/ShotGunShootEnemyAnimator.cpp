#include "shotgun/ShotGunShootEnemyAnimator.h"

#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "core/GameObject.h"

eng::Routine ShotGunShootEnemyAnimator::PlayShootEnemy(ShotGunShellKind shellKind, ShotGunFireEffectContext fireEffectContext) {
    return PlayShot(shellKind, fireEffectContext);
}

const ShotGunShootAnimator* ShotGunShootEnemyAnimator::FindTwin() const { return GetComponent<ShotGunShootPlayerAnimator>(); }
