#pragma once
#include <string>

#include "bus/GameEventBus.h"
#include "bus/GameEvents.h"
#include "anim/Animator.h"
#include "core/Component.h"
#include "tween/EaseCurve.h"
#include "tween/Sequence.h"

// The enemy's body reactions: a short flinch on each loss of health, the death pose with a brief
// slow motion of the whole game, and the drag of the body off the table that the next-level flow
// waits on. The slow motion and the drag run on real time, so neither stretches the other.
class EnemyAnimationController : public eng::ComponentBase<EnemyAnimationController> {
public:
    // Authored settings.
    eng::Ref<eng::Animator> animator;  // unset: the one on this object, else the first below it
    std::string defaultStateName = "Idle";
    std::string hitStateName = "Hit";  // also the name of the hit clip
    std::string dieStateName = "Die";
    int hitLayerIndex = 0;  // of the hit and default states
    int dieLayerIndex = 0;
    float hitPlaybackDuration = 0.5f;       // seconds, at least 0.01; the whole hit clip plays in it
    float returnTransitionDuration = 0.15f;  // share of the default state's length; 0 switches at once

    bool playDeathSlowMotion = true;
    float deathSlowMotionScale = 0.2f;           // 0.01 to 1
    float deathSlowMotionEnterDuration = 0.04f;  // real seconds, ease-out quadratic
    float deathSlowMotionHoldDuration = 0.18f;
    float deathSlowMotionExitDuration = 0.65f;
    eng::Ease deathSlowMotionExitEase = eng::Ease::OutCubic;

    bool playDeathDrag = true;
    bool playDeathDragAutomatically = false;  // drag as soon as the enemy dies
    float deathDragDelay = 0.6f;              // real seconds before the body moves
    float deathDragWorldXDistance = 3.0f;     // along world +x
    float deathDragDuration = 1.2f;           // real seconds, at least 0.01
    eng::EaseCurve deathDragCurve;            // an empty curve drags linearly
    std::string deathDragSoundId;
    bool waitForDeathDragSound = false;  // the wait for the drag also covers a longer drag sound

    // Drags the body away from where it is now (restarting a drag that runs).
    void PlayDeathDrag();
    // Drags and waits until the body is away (and its sound over, with waitForDeathDragSound).
    eng::Routine PlayDeathDragAndWait();

    bool IsDead() const { return dead; }
    bool IsPlayingHit() const { return static_cast<bool>(hitRoutine); }
    bool IsPlayingDeathSlowMotion() const { return run.deathSlowMotionSequence.IsActive(); }
    bool IsPlayingDeathDrag() const { return run.deathDragSequence.IsActive(); }

    void HandleCharacterHealthChanged(const CharacterHealthChangedEvent& event);
    void HandleCharacterDied(const CharacterDiedEvent& event);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void WarnAboutSettings() const;
    void PlayHit();
    eng::Routine RunHit();
    void StopHit();
    void ReturnToDefaultState();
    void StartDeathSlowMotion();
    void KillDeathSlowMotion();
    void SetTimeScale(float value);
    void PlayDeathDragSound();
    void KillDeathDrag();

    EventSubscription characterHealthChangedSubscription;
    EventSubscription characterDiedSubscription;
    eng::RoutineHandle hitRoutine;

    // The running sequences; a copy of the component starts without them.
    struct Sequences {
        eng::Sequence deathSlowMotionSequence;
        eng::Sequence deathDragSequence;
        Sequences() = default;
        Sequences(const Sequences&) {}
        Sequences& operator=(const Sequences&) { return *this; }
    };
    Sequences run;

    int defaultStateHash = 0;
    int hitStateHash = 0;
    int dieStateHash = 0;
    float defaultAnimatorSpeed = 1.0f;
    float defaultTimeScale = 1.0f;
    float defaultFixedDeltaTime = 0.02f;
    bool dead = false;
    float deathDragSoundDuration = 0.0f;  // seconds of the last drag sound; 0 if none
};
