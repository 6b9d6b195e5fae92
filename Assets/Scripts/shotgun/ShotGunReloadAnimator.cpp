/*
 * Plays the reload movements as routines the caller can wait on: PlayReload runs one tilt per
 * shell in turn and ends with a bolt pull, which can also be played alone. Tilt and bolt share
 * run.activeSequence, which holds the step now playing so that OnDisable can kill it. The events
 * published on the way tell listeners when a shell goes in and when the bolt is back.
 */
#include "shotgun/ShotGunReloadAnimator.h"

#include <utility>

#include "bus/GameEvents.h"
#include "core/Format.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "tween/TweenSystem.h"

// The routines run inside the caller's routine, so they may outlive this component: after every
// wait they check that it is still there before touching it.

void ShotGunReloadAnimator::Awake() {
    if (!shotGun) shotGun = &GetTransform();
}

void ShotGunReloadAnimator::OnDisable() {
    // A routine waiting on the sequence resumes and still snaps back and publishes.
    run.activeSequence.Kill();
    run.activeSequence = {};
}

eng::Routine ShotGunReloadAnimator::PlayReload(int shellCount) {
    if (!shotGun) co_return;
    const eng::Ref<ShotGunReloadAnimator> self(this);
    // With a count of 0 or less no shell is loaded, but the bolt is still pulled.
    for (int i = 0; i < shellCount; ++i) {
        co_await PlayShellLoad(i, shellCount);
        if (!self) co_return;
    }
    co_await PlayBolt();
}

eng::Routine ShotGunReloadAnimator::PlayShellLoad(int shellIndex, int shellCount) {
    const eng::Ref<ShotGunReloadAnimator> self(this);
    const eng::Ref<eng::Transform> gun = shotGun;
    if (!gun) co_return;
    const eng::Quat startRotation = gun->Rotation();
    // Multiplied on the right, so the offset turns about the shotgun's own axes however it is
    // being held.
    const eng::Quat tiltedRotation = startRotation * eng::Euler(shellLoadLocalEulerOffset);
    GameEventBus::Publish(ShotGunShellLoadStartedEvent(gun, shellIndex, shellCount));

    eng::TweenSystem& tweens = eng::Tweens();
    tweens.KillTweensOf(*gun);
    run.activeSequence = tweens.CreateSequence();
    run.activeSequence.Append(tweens.Rotate(*gun, tiltedRotation, shellLoadHalfDuration).SetEase(shellLoadCurve));
    if (!shellSeatedSoundId.empty())
        run.activeSequence.AppendCallback([gun, id = shellSeatedSoundId] {
            if (gun) GameEventBus::Publish(SoundEffectRequestedEvent(id, gun->Position()));
        });
    // Back to the start over the same time as the tilt: with halves of 0.08 s a shell takes 0.16
    // s, so four take 0.64 s before the bolt moves.
    run.activeSequence.Append(tweens.Rotate(*gun, startRotation, shellLoadHalfDuration).SetEase(shellLoadCurve));
    co_await run.activeSequence.WaitForCompletionOrKill();
    if (!self) co_return;

    run.activeSequence = {};
    // A killed sequence can stop part-way. Without this the next shell would take the tilted pose
    // as its start and the tilts would add up.
    if (gun) gun->SetRotation(startRotation);
    GameEventBus::Publish(ShotGunShellLoadCompletedEvent(gun, shellIndex, shellCount));
}

eng::Routine ShotGunReloadAnimator::PlayBolt(std::function<void()> onBoltPulled) {
    const eng::Ref<ShotGunReloadAnimator> self(this);
    const eng::Ref<eng::Transform> gun = shotGun;
    eng::GameObject* boltObject = gun ? gun->GetGameObject().FindChild(barrelGuardChildName) : nullptr;
    if (!boltObject) {
        eng::Log::Warning(eng::Format("Reload animator could not find a ShotGun child named '{0}'.", barrelGuardChildName),
                          this);
        co_return;
    }
    const eng::Ref<eng::Transform> bolt = &boltObject->GetTransform();
    const eng::Vec3 startPosition = bolt->LocalPosition();
    const eng::Vec3 pulledPosition = startPosition + eng::Vec3(0.0f, 0.0f, barrelGuardBoltLocalZOffset);
    // Read before the callback is moved into the sequence, since a moved-from std::function can't
    // be relied on to tell whether it was set.
    const bool ejectsShell = static_cast<bool>(onBoltPulled);

    eng::TweenSystem& tweens = eng::Tweens();
    tweens.KillTweensOf(*bolt);
    if (!boltSoundId.empty()) GameEventBus::Publish(SoundEffectRequestedEvent(boltSoundId, gun->Position()));
    const float halfDuration = barrelGuardBoltHalfDuration;
    run.activeSequence = tweens.CreateSequence();
    run.activeSequence.Append(tweens.MoveLocal(*bolt, pulledPosition, halfDuration).SetEase(barrelGuardBoltCurve))
        .AppendCallback([gun, ejectsShell] { GameEventBus::Publish(ShotGunBoltPulledEvent(gun, ejectsShell)); });
    // Appended after the bolt event, so listeners hear of the pull before the caller's callback
    // runs.
    if (ejectsShell) run.activeSequence.AppendCallback(std::move(onBoltPulled));
    run.activeSequence.Append(tweens.MoveLocal(*bolt, startPosition, halfDuration).SetEase(barrelGuardBoltCurve));
    co_await run.activeSequence.WaitForCompletionOrKill();
    if (!self) co_return;

    run.activeSequence = {};
    if (bolt) bolt->SetLocalPosition(startPosition);
}
