/*
 * Plays a shot as one routine the caller can wait on: PlayShot notes the shell and context, waits
 * for the shake, starts the muzzle effect for damaging shells and then waits for the recoil. Shake
 * and recoil are both built by OutAndBack and take turns in run.activeSequence, so OnDisable can
 * kill whichever is playing. The muzzle effect runs in a routine of its own with its own timer,
 * and the shot doesn't wait for it.
 */
#include "shotgun/ShotGunShootAnimator.h"

#include <climits>
#include <cmath>
#include <typeinfo>
#include <vector>

#include "core/Format.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "render/ParticleSystem.h"
#include "tween/TweenSystem.h"

// The shot routines run inside the caller's routine, so they may outlive this component: after
// every wait they check that it is still there before touching it.

namespace {

// Damaging shells fire with the strong recoil and the muzzle effect.
bool FiresLive(ShotGunShellKind kind) {
    // Wider than ShotGunShellRules::IsLive, which leaves Electric out.
    return kind == ShotGunShellKind::Live || kind == ShotGunShellKind::EmpoweredLive || kind == ShotGunShellKind::Electric;
}

// Where a transform sits in its parent; shake and recoil leave the shotgun where they found it.
struct LocalPose {
    eng::Vec3 position;
    eng::Quat rotation;

    static LocalPose Of(const eng::Transform& t) { return {t.LocalPosition(), t.LocalRotation()}; }
    void RestoreOn(eng::Transform* t) const {
        if (!t) return;
        t->SetLocalPosition(position);
        t->SetLocalRotation(rotation);
    }
};

// Out to the offset pose and back to the start pose, position and rotation moving together.
eng::Sequence OutAndBack(eng::Transform& target, const LocalPose& start, eng::Vec3 positionOffset, eng::Vec3 eulerOffset,
                         float outDuration, float backDuration, const eng::EaseCurve& curve) {
    eng::TweenSystem& tweens = eng::Tweens();
    eng::Sequence sequence = tweens.CreateSequence();
    // Each Join runs beside the Append before it, giving two stages: out, then back. The position
    // offset is along the parent's axes, while the rotation offset turns about the target's own.
    sequence.Append(tweens.MoveLocal(target, start.position + positionOffset, outDuration).SetEase(curve))
        .Join(tweens.RotateLocal(target, start.rotation * eng::Euler(eulerOffset), outDuration).SetEase(curve))
        .Append(tweens.MoveLocal(target, start.position, backDuration).SetEase(curve))
        .Join(tweens.RotateLocal(target, start.rotation, backDuration).SetEase(curve));
    return sequence;
}

std::vector<eng::ParticleSystem*> ParticleSystemsOf(eng::Transform& effect) {
    return effect.GetGameObject().GetComponentsInChildren<eng::ParticleSystem>(true);
}

void SwitchOnFireEffect(eng::Transform& effect) {
    effect.GetGameObject().SetActive(true);
    for (eng::ParticleSystem* particles : ParticleSystemsOf(effect)) {
        particles->Clear(false);
        particles->Play(false);
    }
}

void SwitchOffFireEffect(eng::Transform& effect) {
    effect.GetGameObject().SetActive(false);
    for (eng::ParticleSystem* particles : ParticleSystemsOf(effect))
        particles->Stop(false, eng::ParticleStopBehavior::StopEmittingAndClear);
}

}  // namespace

int ShotGunShootAnimator::GetShakeLoopCount(float shakeDuration, float shakeLoopHalfDuration) {
    // One loop is out and back, hence twice the half duration. 1.2 s with halves of 0.08 s gives
    // 1.2 / 0.16 = 7.5, rounded up to 8 loops, so the shake really lasts 1.28 s.
    const float loops = std::ceil(shakeDuration / (2.0f * shakeLoopHalfDuration));
    // A half duration of 0 divides to infinity or NaN and ends here as a single loop.
    if (!std::isfinite(loops) || loops < 2.0f) return 1;
    // Converting a float too large for int is undefined behaviour, so the count is capped before
    // the cast.
    return loops >= static_cast<float>(INT_MAX) ? INT_MAX : static_cast<int>(loops);
}

void ShotGunShootAnimator::Awake() {
    if (!shotGun) shotGun = &GetTransform();
}

void ShotGunShootAnimator::OnDisable() {
    // A shot waiting on the sequence resumes and snaps the shotgun back.
    run.activeSequence.Kill();
    run.activeSequence = {};
    // Once stopped, the routine can no longer switch its effect off, so the effects assigned here
    // are switched off directly below.
    StopRoutine(run.fireEffectRoutine);
    for (const eng::Ref<eng::Transform>* effect :
         {&playerShootsPlayerFireEffect, &playerShootsEnemyFireEffect, &enemyShootsPlayerFireEffect, &enemyShootsEnemyFireEffect})
        if (eng::Transform* t = effect->Get()) SwitchOffFireEffect(*t);
}

eng::Routine ShotGunShootAnimator::PlayShot(ShotGunShellKind shellKind, ShotGunFireEffectContext context) {
    if (!shotGun) co_return;
    const eng::Ref<ShotGunShootAnimator> self(this);
    // Stored before the first wait because PlayFireStep takes the kind and context for
    // ShotGunFiredEvent from these fields, not from parameters.
    lastPlayedShellKind = shellKind;
    lastPlayedFireEffectContext = context;
    co_await PlayShake();
    if (!self) co_return;
    if (FiresLive(shellKind)) {
        // Started, not awaited, so the flash and the recoil play at the same time.
        StartFireEffect(context);
        co_await PlayFireStep(liveRecoilLocalPositionOffset, liveRecoilLocalEulerOffset, liveRecoilOutDuration,
                              liveRecoilReturnDuration, liveRecoilCurve, liveChildKickLocalEulerOffset);
    } else {
        co_await PlayFireStep(blankRecoilLocalPositionOffset, blankRecoilLocalEulerOffset, blankRecoilOutDuration,
                              blankRecoilReturnDuration, blankRecoilCurve, blankChildKickLocalEulerOffset);
    }
}

eng::Routine ShotGunShootAnimator::PlayShake() {
    if (shakeDuration <= 0.0f) co_return;
    const eng::Ref<ShotGunShootAnimator> self(this);
    const eng::Ref<eng::Transform> gun = shotGun;
    if (!gun) co_return;
    // The pose is taken where the shotgun is now, even in the middle of another tween, and that is
    // the pose it returns to.
    const LocalPose start = LocalPose::Of(*gun);
    eng::Tweens().KillTweensOf(*gun);
    run.activeSequence = OutAndBack(*gun, start, shakeLocalPositionOffset, shakeLocalEulerOffset, shakeLoopHalfDuration,
                                    shakeLoopHalfDuration, shakeCurve);
    run.activeSequence.SetLoops(GetShakeLoopCount(shakeDuration, shakeLoopHalfDuration));
    co_await run.activeSequence.WaitForCompletionOrKill();
    if (!self) co_return;

    run.activeSequence = {};
    // Puts the shotgun back exactly even if the sequence was killed half-way; PlayFireStep takes
    // its own start pose from here.
    start.RestoreOn(gun.Get());
}

eng::Routine ShotGunShootAnimator::PlayFireStep(eng::Vec3 positionOffset, eng::Vec3 eulerOffset, float outDuration,
                                                float returnDuration, const eng::EaseCurve& curve, eng::Vec3 kickEulerOffset) {
    const eng::Ref<ShotGunShootAnimator> self(this);
    const eng::Ref<eng::Transform> gun = shotGun;
    if (!gun) co_return;
    const LocalPose start = LocalPose::Of(*gun);
    // Published before the recoil is built, so listeners react as the shot goes off and not when
    // the movement ends.
    GameEventBus::Publish(ShotGunFiredEvent(lastPlayedShellKind, lastPlayedFireEffectContext, true));

    eng::TweenSystem& tweens = eng::Tweens();
    tweens.KillTweensOf(*gun);
    run.activeSequence = OutAndBack(*gun, start, positionOffset, eulerOffset, outDuration, returnDuration, curve);
    // The kick part turns from the moment the recoil turns back. FindChild finds nothing for a
    // blank name, which turns the kick off.
    eng::GameObject* kickObject = gun->GetGameObject().FindChild(childKickName);
    const eng::Ref<eng::Transform> kick = kickObject ? &kickObject->GetTransform() : nullptr;
    // The identity rotation is a mere placeholder; without a kick part it is not used.
    const eng::Quat kickStartRotation = kick ? kick->LocalRotation() : eng::Quat(1.0f, 0.0f, 0.0f, 0.0f);
    if (kick) {
        tweens.KillTweensOf(*kick);
        const eng::Quat kickedRotation = kickStartRotation * eng::Euler(kickEulerOffset);
        eng::Sequence kickSequence = tweens.CreateSequence();
        kickSequence.Append(tweens.RotateLocal(*kick, kickedRotation, childKickOutDuration).SetEase(childKickCurve))
            .Append(tweens.RotateLocal(*kick, kickStartRotation, childKickReturnDuration).SetEase(childKickCurve));
        // Placed at the end of the outward move. With the live defaults the kick runs from 0.08 s
        // to 0.25 s while the recoil ends at 0.24 s, so the wait below covers the slightly longer
        // kick.
        run.activeSequence.Insert(outDuration, kickSequence);
    }
    co_await run.activeSequence.WaitForCompletionOrKill();
    if (!self) co_return;

    run.activeSequence = {};
    start.RestoreOn(gun.Get());
    // The kick part has its own start rotation to restore, since the shotgun's pose doesn't
    // include that of its children.
    if (kick) kick->SetLocalRotation(kickStartRotation);
}

void ShotGunShootAnimator::StartFireEffect(ShotGunFireEffectContext context) {
    eng::Transform* effect = OwnFireEffect(context);
    // An effect assigned on this animator wins; the twin is asked only when the slot for this
    // context is empty.
    if (!effect)
        if (const ShotGunShootAnimator* twin = FindTwin()) effect = twin->OwnFireEffect(context);
    if (!effect) {
        eng::Log::Warning(eng::Format("ShotGun live fire has no Fire Effect assigned for {0}.", ToString(context)), this);
        return;
    }
    // Otherwise the timer of an earlier shot could switch the same effect off before its new time
    // is up.
    StopRoutine(run.fireEffectRoutine);
    run.fireEffectRoutine = StartRoutine(RunFireEffect(effect));
}

eng::Routine ShotGunShootAnimator::RunFireEffect(eng::Ref<eng::Transform> effect) {
    SwitchOnFireEffect(*effect);
    if (fireEffectActiveDuration > 0.0f) {
        co_await eng::WaitForSeconds(fireEffectActiveDuration);
        // The effect may have been destroyed during the wait, so the reference is tested again.
        if (effect) SwitchOffFireEffect(*effect);
    }
    run.fireEffectRoutine.Clear();
}

eng::Transform* ShotGunShootAnimator::OwnFireEffect(ShotGunFireEffectContext context) const {
    switch (context) {
        case ShotGunFireEffectContext::PlayerShootsPlayer: return playerShootsPlayerFireEffect.Get();
        case ShotGunFireEffectContext::PlayerShootsEnemy: return playerShootsEnemyFireEffect.Get();
        case ShotGunFireEffectContext::EnemyShootsPlayer: return enemyShootsPlayerFireEffect.Get();
        case ShotGunFireEffectContext::EnemyShootsEnemy: return enemyShootsEnemyFireEffect.Get();
    }
    // Reached for a context outside the four named ones; StartFireEffect treats it like an empty
    // slot.
    return nullptr;
}

const ShotGunShootAnimator* ShotGunShootAnimator::FindTwin() const {
    // typeid compares the run-time classes, which skips this component and others of its class.
    // The first animator of another class is taken, or null if there is none.
    for (const ShotGunShootAnimator* other : GetGameObject().GetComponents<ShotGunShootAnimator>())
        if (typeid(*other) != typeid(*this)) return other;
    return nullptr;
}
