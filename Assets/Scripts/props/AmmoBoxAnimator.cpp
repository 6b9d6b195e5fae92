/*
 * Moves the ammo box to its landing pose and opens its cover with tweens that the caller can
 * await. The Configure methods just store values, which PlayDrop and PlayOpenCover read when they
 * start, so configure first. Both routines keep their tween in activeTween, which OnDisable kills;
 * it holds one tween at a time, so let the drop finish before opening the cover.
 */
#include "props/AmmoBoxAnimator.h"

#include <algorithm>

#include "bus/GameEventBus.h"
#include "core/Log.h"
#include "physics/Rigidbody.h"
#include "tween/TweenSystem.h"

namespace {
constexpr float MinimumDuration = 0.01f;
}

void AmmoBoxAnimator::ConfigureDrop(eng::Vec3 position, eng::Vec3 rotation, float duration, const eng::EaseCurve& curve) {
    landingPosition = position;
    landingRotation = rotation;
    dropDuration = duration;
    dropCurve = curve;
}

void AmmoBoxAnimator::ConfigureCover(const std::string& childName, eng::Vec3 closedAngles, eng::Vec3 openAngles,
                                     float duration, const eng::EaseCurve& curve) {
    coverChildName = childName;
    closedCoverEulerAngles = closedAngles;
    openCoverEulerAngles = openAngles;
    openDuration = duration;
    openCurve = curve;
}

void AmmoBoxAnimator::DisablePhysics() {
    // Leftover motion is cleared and the body made kinematic so that physics does not pull against
    // the tween. Nothing in this class makes it dynamic again.
    auto* body = GetComponent<eng::Rigidbody>();
    if (!body) return;
    body->SetVelocity(eng::Vec3(0.0f));
    body->SetAngularVelocity(eng::Vec3(0.0f));
    body->isKinematic = true;
    body->useGravity = false;
}

eng::Routine AmmoBoxAnimator::PlayDrop() {
    // The caller may await this inside its own routine; the box can be gone when it resumes.
    const eng::Ref<AmmoBoxAnimator> self(this);
    DisablePhysics();
    eng::Transform& box = GetTransform();
    eng::TweenSystem& tweens = eng::Tweens();
    tweens.KillTweensOf(box);
    const float duration = std::max(MinimumDuration, dropDuration);
    eng::Sequence drop = tweens.CreateSequence();
    // Join runs the rotation alongside the move, with the same duration and curve, so both end
    // together.
    drop.Append(tweens.Move(box, landingPosition, duration).SetEase(dropCurve))
        .Join(tweens.RotateEuler(box, landingRotation, duration, eng::RotateMode::Shortest).SetEase(dropCurve));
    activeTween = drop;
    const bool completed = co_await drop.WaitForCompletionOrKill();
    if (!self) co_return;
    // Another play may have stored its own tween during the wait, and that one must stay.
    if (activeTween == drop) activeTween = {};
    // A killed drop leaves the box where it is and requests no sound.
    if (!completed) co_return;
    // Sets the exact pose, even if the curve does not end at 1.
    box.SetPositionAndRotation(landingPosition, eng::Euler(landingRotation));
    // The thud belongs to the moment the box meets the table, not to its appearing.
    if (!landingSoundId.empty()) GameEventBus::Publish(SoundEffectRequestedEvent(landingSoundId, landingPosition));
}

eng::Routine AmmoBoxAnimator::PlayOpenCover() {
    const eng::Ref<AmmoBoxAnimator> self(this);
    eng::GameObject* coverObject = GetGameObject().FindChild(coverChildName);
    if (!coverObject) {
        eng::Log::Warning("Ammo box animator could not find a child named '" + coverChildName + "'.", this);
        co_return;
    }
    eng::Transform& cover = coverObject->GetTransform();
    eng::TweenSystem& tweens = eng::Tweens();
    tweens.KillTweensOf(cover);
    cover.SetLocalEulerAngles(closedCoverEulerAngles);
    // From the angles the engine reports, each in [0, 360): the cover may turn by more than a turn.
    eng::Tween open = tweens.RotateLocalEuler(cover, openCoverEulerAngles, std::max(MinimumDuration, openDuration),
                                              eng::RotateMode::FullDifference)
                          .SetEase(openCurve);
    activeTween = open;
    // The cover can be destroyed while the box lives on, so it needs a check of its own after the
    // wait.
    const eng::Ref<eng::Transform> coverRef(&cover);
    const bool completed = co_await open.WaitForCompletionOrKill();
    if (!self) co_return;
    if (activeTween == open) activeTween = {};
    if (completed && coverRef) coverRef->SetLocalEulerAngles(openCoverEulerAngles);
}

void AmmoBoxAnimator::OnDisable() {
    // The kill also ends a pending wait, which then reports that the tween did not complete.
    activeTween.Kill();
    activeTween = {};
}
