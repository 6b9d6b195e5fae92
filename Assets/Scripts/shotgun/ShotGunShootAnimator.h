#pragma once
#include <string>

#include "bus/GameEvents.h"
#include "shotgun/ShotGunShellKind.h"
#include "core/Component.h"
#include "core/Math.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

// The moment of a shot, shared by the two shoot animators: a nervous shake of the shotgun, then a
// strong recoil with a muzzle effect for damaging shells or a small recoil for the others.
// ShotGunFiredEvent marks the moment the shot goes off.
class ShotGunShootAnimator : public eng::Component {
public:
    eng::Ref<eng::Transform> shotGun;  // left empty: this component's own transform

    float shakeDuration = 1.2f;  // 0 or less: no shake
    eng::Vec3 shakeLocalPositionOffset{0.015f, 0.01f, 0.0f};
    eng::Vec3 shakeLocalEulerOffset{0.0f, 0.0f, 1.5f};
    float shakeLoopHalfDuration = 0.08f;
    eng::EaseCurve shakeCurve;

    eng::Vec3 liveRecoilLocalPositionOffset{0.0f, 0.0f, -0.12f};
    eng::Vec3 liveRecoilLocalEulerOffset{-6.0f, 0.0f, 0.0f};
    float liveRecoilOutDuration = 0.08f;
    float liveRecoilReturnDuration = 0.16f;
    eng::EaseCurve liveRecoilCurve;

    eng::Ref<eng::Transform> playerShootsPlayerFireEffect;
    eng::Ref<eng::Transform> playerShootsEnemyFireEffect;
    eng::Ref<eng::Transform> enemyShootsPlayerFireEffect;
    eng::Ref<eng::Transform> enemyShootsEnemyFireEffect;
    float fireEffectActiveDuration = 0.2f;  // 0 or less: the effect stays on

    eng::Vec3 blankRecoilLocalPositionOffset{0.0f, 0.0f, -0.035f};
    eng::Vec3 blankRecoilLocalEulerOffset{-1.5f, 0.0f, 0.0f};
    float blankRecoilOutDuration = 0.05f;
    float blankRecoilReturnDuration = 0.1f;
    eng::EaseCurve blankRecoilCurve;

    std::string childKickName;  // a part below the shotgun that kicks on its own; blank: none
    eng::Vec3 liveChildKickLocalEulerOffset{0.0f};
    eng::Vec3 blankChildKickLocalEulerOffset{0.0f};
    float childKickOutDuration = 0.05f;
    float childKickReturnDuration = 0.12f;
    eng::EaseCurve childKickCurve;

    ShotGunShellKind LastPlayedShellKind() const { return lastPlayedShellKind; }
    ShotGunFireEffectContext LastPlayedFireEffectContext() const { return lastPlayedFireEffectContext; }

    // Shake loops for a shake of `shakeDuration`: enough loops to fill it, but 1 whenever that
    // comes to less than 2 or is not a number.
    static int GetShakeLoopCount(float shakeDuration, float shakeLoopHalfDuration);

protected:
    eng::Routine PlayShot(ShotGunShellKind shellKind, ShotGunFireEffectContext context);

    void Awake() override;
    void OnDisable() override;

private:
    eng::Routine PlayShake();
    eng::Routine PlayFireStep(eng::Vec3 positionOffset, eng::Vec3 eulerOffset, float outDuration, float returnDuration,
                              const eng::EaseCurve& curve, eng::Vec3 kickEulerOffset);
    void StartFireEffect(ShotGunFireEffectContext context);
    eng::Routine RunFireEffect(eng::Ref<eng::Transform> effect);
    eng::Transform* OwnFireEffect(ShotGunFireEffectContext context) const;
    // The shoot animator of the other kind on this object, which lends its fire effects.
    const ShotGunShootAnimator* FindTwin() const;

    // Run-time state; a copy of the component starts idle.
    struct Playback {
        eng::Sequence activeSequence;
        eng::RoutineHandle fireEffectRoutine;
        Playback() = default;
        Playback(const Playback&) {}
        Playback& operator=(const Playback&) { return *this; }
    };
    Playback run;
    ShotGunShellKind lastPlayedShellKind = ShotGunShellKind::Live;
    ShotGunFireEffectContext lastPlayedFireEffectContext = ShotGunFireEffectContext::PlayerShootsPlayer;
};
