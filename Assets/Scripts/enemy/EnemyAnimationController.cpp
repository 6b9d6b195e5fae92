/*
 * Plays the enemy's hit and death reactions in answer to health and death events on the bus. A hit
 * is a routine that stretches the animation to a set duration and then returns to the default
 * state. A death cancels that routine, plays the die state and can start two real-time sequences:
 * a slow motion that changes the global time scale, and a drag of the body along world x. Whatever
 * is changed temporarily, animator speed or time scale, is remembered first and must be put back
 * on every way out, including disabling. The sequence handles in `run` show what is still going
 * on.
 */
#include "enemy/EnemyAnimationController.h"

#include <algorithm>
#include <utility>

#include "sound/SoundEffectManager.h"
#include "core/Engine.h"
#include "core/Format.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Text.h"
#include "tween/TweenSystem.h"

namespace {

// Keeps a duration from reaching zero where it serves as a divisor or a tween length.
constexpr float MinDuration = 0.01f;
// Keeps game time from stopping completely, and the fixed step calculation from dividing by zero.
constexpr float MinTimeScale = 0.01f;

// Finds the clip by the state's name, so a state whose clip is named differently yields 0 and
// RunHit then leaves the speed unchanged.
float HitLength(const eng::Animator& animator, const std::string& clipName) {
    for (const eng::Ref<eng::AnimationClip>& clip : animator.Clips())
        if (clip && clip->GetName() == clipName) return clip->Length();
    return 0.0f;
}

}  // namespace

void EnemyAnimationController::Awake() {
    if (!animator) animator = GetGameObject().GetComponentInChildren<eng::Animator>(true);
    defaultStateHash = eng::Animator::StringToHash(defaultStateName);
    hitStateHash = eng::Animator::StringToHash(hitStateName);
    dieStateHash = eng::Animator::StringToHash(dieStateName);
    if (animator) defaultAnimatorSpeed = animator->Speed();
    // First values for SetTimeScale to work with; StartDeathSlowMotion takes them afresh at a
    // death.
    defaultTimeScale = eng::Time::TimeScale();
    defaultFixedDeltaTime = eng::Time::FixedDeltaTime();
    WarnAboutSettings();
}

// Only reports; the fields keep their authored values. The limits are applied where each value is
// used, by a clamp or by skipping a step whose duration is not positive, so a changed limit must
// be changed in both places.
void EnemyAnimationController::WarnAboutSettings() const {
    const std::string& owner = GetGameObject().GetName();
    const auto atLeast = [&](const char* name, float value, float minimum) {
        if (value >= minimum) return;
        eng::Log::Warning(eng::Format("EnemyAnimationController on '{0}': {1} {2} is below {3}; using {3}.", owner, name,
                                      value, minimum),
                          this);
    };
    atLeast("hitPlaybackDuration", hitPlaybackDuration, MinDuration);
    atLeast("returnTransitionDuration", returnTransitionDuration, 0.0f);
    atLeast("deathSlowMotionEnterDuration", deathSlowMotionEnterDuration, 0.0f);
    atLeast("deathSlowMotionHoldDuration", deathSlowMotionHoldDuration, 0.0f);
    atLeast("deathSlowMotionExitDuration", deathSlowMotionExitDuration, 0.0f);
    atLeast("deathDragDelay", deathDragDelay, 0.0f);
    atLeast("deathDragWorldXDistance", deathDragWorldXDistance, 0.0f);
    atLeast("deathDragDuration", deathDragDuration, MinDuration);
    if (deathSlowMotionScale < MinTimeScale || deathSlowMotionScale > 1.0f)
        eng::Log::Warning(eng::Format("EnemyAnimationController on '{0}': deathSlowMotionScale {1} is outside 0.01 to 1; "
                                      "using {2}.",
                                      owner, deathSlowMotionScale, std::clamp(deathSlowMotionScale, MinTimeScale, 1.0f)),
                          this);
}

void EnemyAnimationController::OnEnable() {
    characterHealthChangedSubscription =
        GameEventBus::Subscribe(this, &EnemyAnimationController::HandleCharacterHealthChanged);
    characterDiedSubscription = GameEventBus::Subscribe(this, &EnemyAnimationController::HandleCharacterDied);
}

void EnemyAnimationController::OnDisable() {
    characterHealthChangedSubscription.Dispose();
    characterDiedSubscription.Dispose();
    StopHit();
    // A body that leaves mid slow motion must not leave the whole game slowed down.
    if (run.deathSlowMotionSequence.IsActive()) {
        KillDeathSlowMotion();
        SetTimeScale(defaultTimeScale);
    }
    KillDeathDrag();
}

// ---------------------------------------------------------------------------------------------
// Hit reaction

void EnemyAnimationController::HandleCharacterHealthChanged(const CharacterHealthChangedEvent& event) {
    if (event.Character != GameCharacter::Enemy) return;
    // Any health above zero lifts the dead state, so an enemy that is restored can react to hits
    // again.
    if (event.CurrentHealth > 0) dead = false;
    // A killing blow is left to HandleCharacterDied. Going from 3 to 1 plays the hit; going from 1
    // to 0, or healing, does not.
    if (event.Delta < 0 && !dead && event.CurrentHealth > 0) PlayHit();
}

void EnemyAnimationController::PlayHit() {
    if (!animator || eng::IsNullOrWhiteSpace(hitStateName)) return;
    // A second hit starts the reaction over. The stop must come first: it restores the speed that
    // RunHit is about to read as the normal one.
    StopHit();
    hitRoutine = StartRoutine(RunHit());
}

eng::Routine EnemyAnimationController::RunHit() {
    defaultAnimatorSpeed = animator->Speed();
    const float duration = std::max(hitPlaybackDuration, MinDuration);
    const float length = HitLength(*animator, hitStateName);
    // Fits the clip into the wanted time: a 0.5 s clip with a duration of 0.25 s plays at speed 2.
    if (length > 0.0f) animator->SetSpeed(length / duration);
    animator->Play(hitStateHash, hitLayerIndex);
    // Evaluating with zero time applies the new state at once, without moving the animation
    // forward.
    animator->Evaluate(0.0f);

    co_await eng::WaitForSeconds(duration);
    // The animator is checked again because it may have gone during the wait. The speed is
    // restored before the transition, so the return does not run at the stretched rate.
    if (animator) animator->SetSpeed(defaultAnimatorSpeed);
    ReturnToDefaultState();
    // Marks the reaction as over. A stale handle would let a later StopHit overwrite a speed set
    // by someone else.
    hitRoutine.Clear();
}

// Only a running reaction has changed the speed; a speed set by anyone else stays.
void EnemyAnimationController::StopHit() {
    if (!hitRoutine) return;
    StopRoutine(hitRoutine);
    if (animator) animator->SetSpeed(defaultAnimatorSpeed);
}

void EnemyAnimationController::ReturnToDefaultState() {
    if (!animator || eng::IsNullOrWhiteSpace(defaultStateName)) return;
    // A transition of zero or less cuts straight to the default state. Both ways use the layer the
    // hit was played on.
    if (returnTransitionDuration > 0.0f)
        animator->CrossFade(defaultStateHash, returnTransitionDuration, hitLayerIndex);
    else
        animator->Play(defaultStateHash, hitLayerIndex);
    animator->Evaluate(0.0f);
}

// ---------------------------------------------------------------------------------------------
// Death and slow motion

void EnemyAnimationController::HandleCharacterDied(const CharacterDiedEvent& event) {
    if (event.Character != GameCharacter::Enemy) return;
    // Set before the check below, so the death is recorded even when there is no animation for it.
    // In that case slow motion and drag are skipped too.
    dead = true;
    if (!animator || eng::IsNullOrWhiteSpace(dieStateName)) return;
    // A hit still running would give the death its altered speed, and later pull the body back to
    // the default state.
    StopHit();
    animator->Play(dieStateHash, dieLayerIndex);
    animator->Evaluate(0.0f);
    StartDeathSlowMotion();
    if (playDeathDragAutomatically) PlayDeathDrag();
}

void EnemyAnimationController::StartDeathSlowMotion() {
    if (!playDeathSlowMotion) return;
    // A death during a slow motion restarts it from the slowed scale but still returns to the
    // normal one, which is only captured while no slow motion runs.
    if (run.deathSlowMotionSequence.IsActive()) {
        KillDeathSlowMotion();
    } else {
        defaultTimeScale = eng::Time::TimeScale();
        // Scale and fixed step are captured together because SetTimeScale uses them as a pair.
        defaultFixedDeltaTime = eng::Time::FixedDeltaTime();
    }

    eng::TweenSystem& tweens = eng::Tweens();
    const auto timeScale = [] { return eng::Time::TimeScale(); };
    const auto setTimeScale = [this](float value) { SetTimeScale(value); };
    const float slowScale = std::clamp(deathSlowMotionScale, MinTimeScale, 1.0f);
    // Real time is needed because the sequence changes the clock itself: at scale 0.2, a hold of
    // 0.5 s in game time would last 2.5 s.
    eng::Sequence sequence = tweens.CreateSequence().SetRealTime();
    // Without an enter phase the slow scale applies immediately, before the hold begins.
    if (deathSlowMotionEnterDuration > 0.0f)
        sequence.Append(
            tweens.Float(timeScale, setTimeScale, slowScale, deathSlowMotionEnterDuration).SetEase(eng::Ease::OutQuad));
    else
        SetTimeScale(slowScale);
    if (deathSlowMotionHoldDuration > 0.0f) sequence.AppendInterval(deathSlowMotionHoldDuration);
    if (deathSlowMotionExitDuration > 0.0f)
        sequence.Append(tweens.Float(timeScale, setTimeScale, defaultTimeScale, deathSlowMotionExitDuration)
                            .SetEase(deathSlowMotionExitEase));
    else
        sequence.AppendCallback([this] { SetTimeScale(defaultTimeScale); });
    // Ends exactly on the normal scale, whatever value the last tween step wrote.
    sequence.OnComplete([this] { SetTimeScale(defaultTimeScale); });
    // Forget it once it has ended, unless a newer one has taken its place.
    sequence.OnEnd([this] {
        if (!run.deathSlowMotionSequence.IsActive()) run.deathSlowMotionSequence = {};
    });
    run.deathSlowMotionSequence = sequence;
}

void EnemyAnimationController::KillDeathSlowMotion() {
    // The field is emptied before the kill, so an end callback fired by it finds no sequence
    // there. The time scale stays as it is: OnDisable resets it afterwards, while a new slow
    // motion goes on from it.
    eng::Sequence sequence = std::exchange(run.deathSlowMotionSequence, {});
    sequence.Kill();
}

void EnemyAnimationController::SetTimeScale(float value) {
    // The step below follows the limited scale. With a normal step of 0.02 s at scale 1, a scale
    // of 0.25 gives 0.005 s.
    const float scale = std::max(value, MinTimeScale);
    eng::Time::SetTimeScale(scale);
    // Physics keeps the same number of steps per game second.
    eng::Time::SetFixedDeltaTime(defaultFixedDeltaTime * scale / std::max(defaultTimeScale, MinTimeScale));
}

// ---------------------------------------------------------------------------------------------
// Death drag

void EnemyAnimationController::PlayDeathDrag() {
    if (!playDeathDrag || deathDragWorldXDistance <= 0.0f) return;
    KillDeathDrag();
    eng::Transform& body = GetTransform();
    // Measured from where the body is now, so a repeated drag adds the full distance again and
    // does not return to the first target.
    const float targetX = body.Position().x + deathDragWorldXDistance;

    eng::TweenSystem& tweens = eng::Tweens();
    // Runs in real time so that the slow motion started by the same death does not stretch it.
    eng::Sequence sequence = tweens.CreateSequence().SetRealTime();
    if (deathDragDelay > 0.0f) sequence.AppendInterval(deathDragDelay);
    // Placed after the delay, so the sound begins together with the movement.
    sequence.AppendCallback([this] { PlayDeathDragSound(); })
        .Append(tweens.MoveX(body, targetX, std::max(deathDragDuration, MinDuration)).SetEase(deathDragCurve))
        .OnEnd([this] {
            if (!run.deathDragSequence.IsActive()) run.deathDragSequence = {};
        });
    run.deathDragSequence = sequence;
}

void EnemyAnimationController::KillDeathDrag() {
    eng::Sequence sequence = std::exchange(run.deathDragSequence, {});
    sequence.Kill();
}

void EnemyAnimationController::PlayDeathDragSound() {
    // Cleared first so that the length of an earlier sound is not waited for. It stays 0 when the
    // sound goes out through the bus, which gives no duration back.
    deathDragSoundDuration = 0.0f;
    if (eng::IsNullOrWhiteSpace(deathDragSoundId)) return;
    const eng::Vec3 position = GetTransform().Position();
    if (SoundEffectManager* manager = SoundEffectManager::Instance())
        deathDragSoundDuration = manager->PlayAndGetDuration(deathDragSoundId, position, 1.0f);
    else
        GameEventBus::Publish(SoundEffectRequestedEvent(deathDragSoundId, position, 1.0f));
}

eng::Routine EnemyAnimationController::PlayDeathDragAndWait() {
    // This runs inside the caller's routine and may outlive the enemy.
    const eng::Ref<EnemyAnimationController> self(this);
    // Starts the drag itself, replacing one already running. If dragging is switched off and none
    // is running, the loop below ends at once.
    PlayDeathDrag();
    while (self && self->run.deathDragSequence.IsActive()) co_await eng::NextFrame();
    // After a wait, nothing but `self` may be touched until this check has passed.
    if (!self) co_return;
    const float dragDuration = std::max(deathDragDuration, MinDuration);
    // Sound and movement began together, so only the difference remains: a 3 s sound over a 1 s
    // drag waits 2 s more. The start delay plays no part in this.
    if (waitForDeathDragSound && deathDragSoundDuration > dragDuration)
        co_await eng::WaitForSeconds(deathDragSoundDuration - dragDuration);
}
