/*
 * Drives an enemy's hit reaction, death slow motion and death drag through health and death events
 * or direct drag calls, and reads the results from the animator, the time scale and the body's
 * position. CreateEnemy builds and configures the enemy while it is inactive and then activates
 * it, so a test's settings are in place before anything runs. Time advances only through the
 * stepping helpers, and expected values are worked out from frame count times FrameDelta. The time
 * scale and the fixed time step are global, so several tests check that they return to their
 * normal values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <utility>
#include <string>

#include "enemy/EnemyAnimationController.h"
#include "EnemyFxTest.h"
#include "EventLog.h"
#include "ExpectVec.h"
#include "anim/AnimationClip.h"
#include "anim/Animator.h"
#include "anim/AnimatorController.h"
#include "core/Transform.h"
#include "tween/Ease.h"
#include "tween/EaseCurve.h"

namespace {

// Shorter than the default playback duration of 0.5 s, so a correctly fitted hit runs the animator
// at 0.3 / 0.5 = 0.6.
constexpr float HitClipLength = 0.3f;

// CreateEnemy fills the three pointers below. The animator stays null when the enemy is built
// without one, and InState must not be called then.
class EnemyAnimationTest : public EnemyFxTest {
protected:
    // An enemy whose child "Torso" shows which state's pose is applied: its local x is 0 in
    // "Idle", runs from 1 to 1.5 over the hit clip and from 2 to 3 over the death clip.
    EnemyAnimationController* CreateEnemy(const std::function<void(EnemyAnimationController&)>& configure = {},
                                          const std::string& hitClipName = "Hit", bool withAnimator = true) {
        eng::GameObject* go = eng::CreateGameObject("Enemy");
        // Kept inactive until the clips, the states and the test's own settings are in place;
        // activation is the last step of the setup.
        go->SetActive(false);
        // The world x of 1 is the base of the drag checks: the default distance of 3 ends at 4.
        go->GetTransform().SetPosition(eng::Vec3(1.0f, 0.0f, 5.0f));
        torso = &eng::CreateGameObject("Torso", &go->GetTransform())->GetTransform();
        if (withAnimator) {
            eng::AnimationClip* idle = eng::AnimationClip::Create("Idle");
            idle->AddPositionKey("Torso", 0.0f, eng::Vec3(0.0f));
            idle->AddPositionKey("Torso", 1.0f, eng::Vec3(0.0f));
            idle->SetLooping(true);
            // Only the clip takes hitClipName; its state below is still called "Hit". A test can
            // therefore make the clip impossible to find by name while the state still plays.
            eng::AnimationClip* hit = eng::AnimationClip::Create(hitClipName);
            hit->AddPositionKey("Torso", 0.0f, eng::Vec3(1.0f, 0.0f, 0.0f));
            hit->AddPositionKey("Torso", HitClipLength, eng::Vec3(1.5f, 0.0f, 0.0f));
            eng::AnimationClip* die = eng::AnimationClip::Create("Die");
            die->AddPositionKey("Torso", 0.0f, eng::Vec3(2.0f, 0.0f, 0.0f));
            die->AddPositionKey("Torso", 1.0f, eng::Vec3(3.0f, 0.0f, 0.0f));
            auto* controller = eng::AnimatorController::Create("EnemyStates");
            controller->AddState(0, "Idle", idle);
            controller->AddState(0, "Hit", hit);
            controller->AddState(0, "Die", die);
            animator = go->AddComponent<eng::Animator>();
            animator->SetController(controller);
        }
        enemy = go->AddComponent<EnemyAnimationController>();
        // Runs before activation, so warnings and clamping at startup already see the changed
        // values.
        if (configure) configure(*enemy);
        go->SetActive(true);
        Step();  // the animator settles into its first state
        return enemy;
    }

    // Delta is the signed change, negative for a loss. The event is handled within the call, so
    // tests check the reaction without a Step in between.
    static void Damage(int currentHealth, int delta, GameCharacter character = GameCharacter::Enemy) {
        GameEventBus::Publish(CharacterHealthChangedEvent(character, currentHealth, 3, delta));
    }
    static void Die(GameCharacter character = GameCharacter::Enemy) { GameEventBus::Publish(CharacterDiedEvent(character)); }

    bool InState(const char* name) const { return animator->GetCurrentStateInfo(0).IsName(name); }
    float TorsoX() const { return torso->LocalPosition().x; }

    EnemyAnimationController* enemy = nullptr;
    eng::Animator* animator = nullptr;
    eng::Transform* torso = nullptr;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hit reaction

TEST_F(EnemyAnimationTest, HitPlaysTheWholeClipInItsPlaybackDurationThenRestoresTheSpeed) {
    CreateEnemy();
    // A speed other than 1, so that restoring the earlier speed can be told apart from resetting
    // it to the default.
    animator->SetSpeed(1.5f);
    Damage(2, -1);

    EXPECT_TRUE(enemy->IsPlayingHit());
    EXPECT_TRUE(InState("Hit"));
    // The fitted speed replaces the 1.5 instead of multiplying it: 0.6, not 0.9.
    EXPECT_FLOAT_EQ(animator->Speed(), HitClipLength / 0.5f);
    EXPECT_FLOAT_EQ(TorsoX(), 1.0f) << "the hit pose is applied at once";

    // 15 frames are 0.25 s, which at speed 0.6 is 0.15 s of the clip. Torso x is then half-way
    // from 1 to 1.5.
    Step(15);  // half the playback duration: half the clip
    EXPECT_NEAR(TorsoX(), 1.25f, 1e-4f);
    // Brings the total to about 0.48 s. The next wait takes it to about 0.52 s, so the two groups
    // of checks close in on the end at 0.5 s from both sides.
    StepSeconds(0.5f - 15 * FrameDelta - 0.02f);
    EXPECT_TRUE(InState("Hit"));

    StepSeconds(0.04f);
    EXPECT_FALSE(enemy->IsPlayingHit());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_TRUE(animator->IsInTransition(0)) << "fades back over 0.15 of the idle state";
}

TEST_F(EnemyAnimationTest, WithoutAReturnTransitionTheIdlePoseComesAtOnce) {
    CreateEnemy([](EnemyAnimationController& c) { c.returnTransitionDuration = 0.0f; });
    Damage(2, -1);
    StepSeconds(0.52f);
    EXPECT_TRUE(InState("Idle"));
    EXPECT_FALSE(animator->IsInTransition(0));
    // Exactly 0 means that nothing of the hit pose is blended in any more.
    EXPECT_FLOAT_EQ(TorsoX(), 0.0f);
}

TEST_F(EnemyAnimationTest, ASecondHitRestartsTheReactionAndKeepsTheSpeedFromBeforeTheFirst) {
    CreateEnemy();
    animator->SetSpeed(1.5f);
    Damage(2, -1);
    StepSeconds(0.25f);
    // The animator runs at the fitted 0.6 at this moment. If the second hit saved that as the
    // speed to restore, the enemy would stay slow and the 1.5 expected below would be lost.
    Damage(1, -1);
    EXPECT_FLOAT_EQ(TorsoX(), 1.0f) << "the hit state starts again";
    EXPECT_FLOAT_EQ(animator->Speed(), HitClipLength / 0.5f);

    // 0.55 s after the first hit but only 0.3 s after the second, so an end time left over from
    // the first would show here.
    StepSeconds(0.3f);  // past the end of the first reaction
    EXPECT_TRUE(enemy->IsPlayingHit());
    EXPECT_TRUE(InState("Hit"));
    StepSeconds(0.22f);
    EXPECT_FALSE(enemy->IsPlayingHit());
    EXPECT_FLOAT_EQ(animator->Speed(), 1.5f);
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(EnemyAnimationTest, OnlyALossOfHealthThatLeavesTheEnemyAliveIsAHit) {
    struct Case {
        const char* what;
        GameCharacter character;
        int currentHealth;
        int delta;
    };
    // One enemy goes through all the cases, since none of them may start a reaction. The kill
    // comes as a health event alone and leaves the animator in Idle; the death state waits for
    // CharacterDiedEvent.
    const Case cases[] = {
        {"the player is hurt", GameCharacter::Player, 2, -1},
        {"only the maximum changed", GameCharacter::Enemy, 2, 0},
        {"healed", GameCharacter::Enemy, 3, 1},
        {"killed", GameCharacter::Enemy, 0, -2},
    };
    CreateEnemy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Damage(c.currentHealth, c.delta, c.character);
        EXPECT_FALSE(enemy->IsPlayingHit());
        EXPECT_TRUE(InState("Idle"));
    }
}

TEST_F(EnemyAnimationTest, AHitClipThatCannotBeFoundPlaysAtTheNormalSpeed) {
    // The state "Hit" exists but no clip has that name, so there is no length to fit the speed to.
    CreateEnemy({}, "Flinch");
    Damage(2, -1);
    EXPECT_TRUE(InState("Hit"));
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    // The reaction still lasts its 0.5 s although the 0.3 s clip has run out at normal speed: it
    // is on at 0.45 s and over at 0.52 s.
    StepSeconds(0.45f);
    EXPECT_TRUE(enemy->IsPlayingHit());
    StepSeconds(0.07f);
    EXPECT_FALSE(enemy->IsPlayingHit());
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(EnemyAnimationTest, ABlankHitStateNamePlaysNoHit) {
    // A name made only of a space counts as blank and is not looked up as a state.
    CreateEnemy([](EnemyAnimationController& c) { c.hitStateName = " "; });
    Damage(2, -1);
    EXPECT_FALSE(enemy->IsPlayingHit());
    EXPECT_TRUE(InState("Idle"));
}

TEST_F(EnemyAnimationTest, TheAnimatorIsFoundBelowTheEnemyEvenOnAHiddenChild) {
    eng::GameObject* go = eng::CreateGameObject("Enemy");
    eng::GameObject* model = eng::CreateGameObject("Model", &go->GetTransform());
    model->SetActive(false);
    auto* below = model->AddComponent<eng::Animator>();
    auto* controller = go->AddComponent<EnemyAnimationController>();
    // Checked without a Step: the search runs while the component is being added, and it has to
    // include inactive children.
    EXPECT_EQ(controller->animator.Get(), below);
}

TEST_F(EnemyAnimationTest, WithoutAnAnimatorHitsAndDeathsDoNothingButTheDragStillRuns) {
    CreateEnemy({}, "Hit", false);
    Damage(2, -1);
    EXPECT_FALSE(enemy->IsPlayingHit());
    Die();
    // The death is recorded even though there is nothing to animate; only the slow motion depends
    // on the animator.
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->IsPlayingDeathSlowMotion());
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);

    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    // Just past the default delay of 0.6 s plus the move of 1.2 s.
    StepSeconds(1.85f);
    EXPECT_TRUE(flow->finished);
    EXPECT_NEAR(enemy->GetTransform().Position().x, 4.0f, 1e-5f);
}

// ---------------------------------------------------------------------------------------------
// Death and slow motion

TEST_F(EnemyAnimationTest, DeathStopsTheHitAndPlaysTheDeathStateAtOnce) {
    CreateEnemy();
    Damage(2, -1);
    StepSeconds(0.1f);
    Die();
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->IsPlayingHit());
    // The fitted hit speed of 0.6 must be undone first, or the death clip would play slowed as
    // well.
    EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);
    EXPECT_TRUE(InState("Die"));
    EXPECT_FLOAT_EQ(TorsoX(), 2.0f);
    EXPECT_FALSE(enemy->IsPlayingDeathDrag()) << "the drag waits for the next level";

    // A later health change to above 0 makes the enemy alive again, and it can be hit.
    Damage(2, -1);
    EXPECT_FALSE(enemy->IsDead());
    EXPECT_TRUE(enemy->IsPlayingHit());
}

TEST_F(EnemyAnimationTest, ABlankDeathStateNameSkipsTheSlowMotion) {
    CreateEnemy([](EnemyAnimationController& c) {
        c.dieStateName = "";
        // Switched on so that the check for no drag means something: a death without its state
        // holds back the automatic drag too, while IsDead is still set.
        c.playDeathDragAutomatically = true;
    });
    Die();
    EXPECT_TRUE(enemy->IsDead());
    EXPECT_FALSE(enemy->IsPlayingDeathSlowMotion());
    EXPECT_FALSE(enemy->IsPlayingDeathDrag());
    EXPECT_TRUE(InState("Idle"));
}

namespace {

// One course of the death slow motion, with durations in real seconds. A duration of 0 leaves that
// phase out.
struct SlowMotionCase {
    // Also the suffix of the test's name, so it may hold only letters, digits and underscores.
    const char* what;
    float enter;
    float hold;
    float exit;
    eng::Ease exitEase;
    float normalScale;  // the game's time scale before the death
};

// The time scale `t` real seconds after the sequence began.
float ExpectedTimeScale(const SlowMotionCase& c, float slow, double t) {
    // With the default case at t = 0.02 the ramp is half done, OutQuad gives 0.75 and the scale is
    // 1 - 0.8 * 0.75 = 0.4. The test for a positive duration also keeps the division away from
    // zero.
    if (c.enter > 0.0f && t < c.enter)
        return c.normalScale + (slow - c.normalScale) * eng::EaseValue(eng::Ease::OutQuad, static_cast<float>(t / c.enter));
    // 0.04 + 0.18 = 0.22 s for the default case.
    const double exitStart = std::max(c.enter, 0.0f) + std::max(c.hold, 0.0f);
    if (t < exitStart) return slow;
    // The way back uses the case's own ease. In long_ramps it starts at 0.61 s, and 0.215 s later
    // it is half done, at 0.6.
    if (c.exit > 0.0f && t < exitStart + c.exit)
        return slow + (c.normalScale - slow) * eng::EaseValue(c.exitEase, static_cast<float>((t - exitStart) / c.exit));
    return c.normalScale;
}

}  // namespace

class SlowMotionTest : public EnemyAnimationTest, public ::testing::WithParamInterface<SlowMotionCase> {};

TEST_P(SlowMotionTest, FollowsItsRampsOnRealTimeAndKeepsPhysicsInStep) {
    const SlowMotionCase& c = GetParam();
    // Set before the death, because the scale found at that moment is the one to return to.
    eng::Time::SetTimeScale(c.normalScale);
    CreateEnemy([&](EnemyAnimationController& e) {
        e.deathSlowMotionEnterDuration = c.enter;
        e.deathSlowMotionHoldDuration = c.hold;
        e.deathSlowMotionExitDuration = c.exit;
        e.deathSlowMotionExitEase = c.exitEase;
    });
    // The baseline belongs to the case's normal scale, so the expected step shrinks by scale /
    // normalScale. For slowed_game in the hold that is 0.2 / 0.5 = 0.4 of this value.
    const float normalFixed = eng::Time::FixedDeltaTime();
    // The default deathSlowMotionScale, which the cases leave unchanged.
    const float slow = 0.2f;
    Die();
    // With a ramp the scale has not moved yet; without one it drops within the death event itself.
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), c.enter > 0.0f ? c.normalScale : slow) << "at the moment of death";

    const double total = std::max(c.enter, 0.0f) + std::max(c.hold, 0.0f) + std::max(c.exit, 0.0f);
    float lowest = c.normalScale;
    // Goes a little past the end so that the frame completing the sequence is covered too.
    // Multiplying the frame number avoids adding up rounding errors.
    for (int frame = 1; frame * static_cast<double>(FrameDelta) < total + 3 * FrameDelta; ++frame) {
        Step();
        const double t = frame * static_cast<double>(FrameDelta);
        const float scale = eng::Time::TimeScale();
        lowest = std::min(lowest, scale);
        ASSERT_NEAR(scale, ExpectedTimeScale(c, slow, t), 1e-4f) << "at " << t << " s";
        ASSERT_NEAR(eng::Time::FixedDeltaTime(), normalFixed * scale / c.normalScale, 1e-6f) << "at " << t << " s";
    }
    // Without a hold no frame need land on the lowest point. In no_hold it lies at 0.04 s, between
    // the frames at 0.033 s and 0.05 s.
    if (c.hold > 0.0f) {
        EXPECT_FLOAT_EQ(lowest, slow);
    }
    EXPECT_FALSE(enemy->IsPlayingDeathSlowMotion());
    // Compared exactly on purpose: the end must write the stored scale and not leave the last
    // rounded value of the ease.
    EXPECT_EQ(eng::Time::TimeScale(), c.normalScale) << "completion sets the normal scale exactly";
    EXPECT_FLOAT_EQ(eng::Time::FixedDeltaTime(), normalFixed);
}

// The cases leave out each phase in turn. slowed_game begins at 0.5 and would fail if the sequence
// returned to a fixed 1.
INSTANTIATE_TEST_SUITE_P(Ramps, SlowMotionTest,
                         ::testing::Values(SlowMotionCase{"defaults", 0.04f, 0.18f, 0.65f, eng::Ease::OutCubic, 1.0f},
                                           SlowMotionCase{"long_ramps", 0.51f, 0.1f, 0.43f, eng::Ease::Linear, 1.0f},
                                           SlowMotionCase{"no_ramp_down", 0.0f, 0.18f, 0.65f, eng::Ease::OutCubic, 1.0f},
                                           SlowMotionCase{"no_ramp_up", 0.04f, 0.18f, 0.0f, eng::Ease::OutCubic, 1.0f},
                                           SlowMotionCase{"no_hold", 0.04f, 0.0f, 0.3f, eng::Ease::InOutSine, 1.0f},
                                           SlowMotionCase{"slowed_game", 0.04f, 0.18f, 0.65f, eng::Ease::OutCubic, 0.5f}),
                         [](const auto& info) { return std::string(info.param.what); });

// A deathSlowMotionScale as set, the value used after clamping, and the full warning expected for
// it.
struct SlowScaleCase {
    float setting;
    float used;
    const char* warning;
};

class SlowScaleRangeTest : public EnemyAnimationTest, public ::testing::WithParamInterface<SlowScaleCase> {};

TEST_P(SlowScaleRangeTest, IsReportedAndClamped) {
    const auto [setting, used, warning] = GetParam();
    CreateEnemy([&](EnemyAnimationController& e) {
        e.deathSlowMotionScale = setting;
        // Without a ramp the clamped scale is in force right after Die, so no stepping is needed.
        e.deathSlowMotionEnterDuration = 0.0f;
    });
    // The warning is logged while the enemy is set up, before any death.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, warning));
    Die();
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), used);
    EXPECT_FLOAT_EQ(eng::Time::FixedDeltaTime(), 0.02f * used);
}

INSTANTIATE_TEST_SUITE_P(OutOfRange, SlowScaleRangeTest,
                         ::testing::Values(SlowScaleCase{0.0f, 0.01f,
                                                         "EnemyAnimationController on 'Enemy': deathSlowMotionScale 0 is "
                                                         "outside 0.01 to 1; using 0.01."},
                                           SlowScaleCase{1.5f, 1.0f,
                                                         "EnemyAnimationController on 'Enemy': deathSlowMotionScale 1.5 is "
                                                         "outside 0.01 to 1; using 1."}));

TEST_F(EnemyAnimationTest, DeactivatingTheEnemyDuringTheSlowMotionRestoresTheNormalScaleAtOnce) {
    CreateEnemy();
    Die();
    // 10 frames are about 0.17 s, inside the hold that lasts from 0.04 to 0.22 s.
    Step(10);
    ASSERT_FLOAT_EQ(eng::Time::TimeScale(), 0.2f);
    enemy->GetGameObject().SetActive(false);
    // No Step since the deactivation: the scale has to be back within that call, because an
    // inactive enemy could not finish the ramp.
    EXPECT_FALSE(enemy->IsPlayingDeathSlowMotion());
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::FixedDeltaTime(), 0.02f);
    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f) << "the killed sequence never moves again";
}

TEST_F(EnemyAnimationTest, DeactivatingAfterTheSlowMotionLeavesTheTimeScaleAlone) {
    CreateEnemy();
    Die();
    // Longer than the whole default sequence of 0.87 s, so the enemy no longer has a claim on the
    // time scale.
    StepSeconds(1.0f);
    eng::Time::SetTimeScale(0.0f);  // paused by someone else
    enemy->GetGameObject().SetActive(false);
    // Writing the normal scale here would end the other pause. The restore may happen only while
    // the sequence is running.
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 0.0f);
}

TEST_F(EnemyAnimationTest, ASecondDeathDuringTheSlowMotionStillReturnsToTheNormalScale) {
    CreateEnemy();
    Die();
    Step(20);  // in the hold, at 0.2
    // The scale is already lowered by the first death. The normal scale must remain the one from
    // before it; taking the current value would leave the game slow for good.
    Die();
    EXPECT_TRUE(enemy->IsPlayingDeathSlowMotion());
    StepSeconds(1.0f);
    EXPECT_FALSE(enemy->IsPlayingDeathSlowMotion());
    EXPECT_FLOAT_EQ(eng::Time::TimeScale(), 1.0f);
    EXPECT_FLOAT_EQ(eng::Time::FixedDeltaTime(), 0.02f);
}

TEST_F(EnemyAnimationTest, GameTimeWaitsStretchDuringTheSlowMotion) {
    CreateEnemy();
    Die();
    const double gameStart = eng::Time::Now();
    // The whole default sequence: 0.04 + 0.18 + 0.65.
    StepSeconds(0.87f);
    // 0.87 s of real time passed; most of it at a fifth of the speed.
    EXPECT_LT(eng::Time::Now() - gameStart, 0.6);
    // The ramp down yields about 0.019 s of game time, the hold 0.18 * 0.2 = 0.036 s and the ramp
    // up about 0.52 s, together near 0.57 s.
    EXPECT_GT(eng::Time::Now() - gameStart, 0.2);
}

// ---------------------------------------------------------------------------------------------
// Death drag

TEST_F(EnemyAnimationTest, TheDragPausesPlaysItsSoundAndMovesTheBodyAlongWorldXOnRealTime) {
    eng::GameObject* seat = eng::CreateGameObject("Seat");
    seat->GetTransform().SetRotation(eng::Euler(0.0f, 90.0f, 0.0f));  // local x is not world x here
    CreateEnemy([](EnemyAnimationController& c) { c.deathDragSoundId = "Drag"; });
    enemy->GetTransform().SetParent(&seat->GetTransform(), true);
    // Read after the reparenting, so the checks hold whatever that did to the position.
    const eng::Vec3 start = enemy->GetTransform().Position();
    std::vector<SoundEffectRequestedEvent> requests;
    // No sound manager is created in this test, so the drag asks for its sound through this event.
    EventSubscription requestSubscription = GameEventBus::Subscribe<SoundEffectRequestedEvent>(
        [&requests](const SoundEffectRequestedEvent& e) { requests.push_back(e); });
    // On game time the 1.8 s would take 9 s at this scale, and the loop below would see no
    // movement.
    eng::Time::SetTimeScale(0.2f);  // the drag ignores the game's speed

    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    EXPECT_TRUE(enemy->IsPlayingDeathDrag());
    // The enemy keeps its default deathDragCurve, and a default-constructed curve is expected to
    // give the same path.
    const eng::EaseCurve curve;
    // 110 frames are about 1.83 s, just beyond the end at 1.8 s.
    for (int frame = 1; frame <= 110; ++frame) {
        Step();
        const double t = frame * static_cast<double>(FrameDelta);
        const eng::Vec3 position = enemy->GetTransform().Position();
        if (t < 0.6) {
            ASSERT_TRUE(requests.empty()) << "at " << t;
            ASSERT_NEAR(position.x, start.x, 1e-5f) << "at " << t;
        } else if (t < 1.8) {
            // The fraction of the move itself, without the 0.6 s delay: at t = 1.2 it is 0.5.
            const float fraction = static_cast<float>((t - 0.6) / 1.2);
            ASSERT_NEAR(position.x, start.x + 3.0f * curve.Evaluate(fraction), 1e-4f) << "at " << t;
        }
        ASSERT_NEAR(position.y, start.y, 1e-5f);
        ASSERT_NEAR(position.z, start.z, 1e-5f);
        if (t < 1.8) {
            ASSERT_FALSE(flow->finished) << "at " << t;
        }
    }
    EXPECT_TRUE(flow->finished);
    EXPECT_NEAR(flow->finishedAtRealTime, 1.8, 2.0 * FrameDelta + 1e-6);
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().x, start.x + 3.0f);
    EXPECT_FALSE(enemy->IsPlayingDeathDrag());
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].SoundId, "Drag");
    ASSERT_TRUE(requests[0].WorldPosition.has_value());
    // The sound is placed where the body lay before it moved.
    ExpectVecNear(*requests[0].WorldPosition, start);
    EXPECT_FLOAT_EQ(requests[0].VolumeScale, 1.0f);
}

TEST_F(EnemyAnimationTest, WithoutACurveTheDragIsLinear) {
    CreateEnemy([](EnemyAnimationController& c) {
        // Takes away the default curve; with no delay the move begins at once.
        c.deathDragCurve = eng::EaseCurve::Empty();
        c.deathDragDelay = 0.0f;
    });
    enemy->PlayDeathDrag();
    Step(18);  // a quarter of 1.2 s
    // A quarter of the default distance of 3 is 0.75, added to the starting x of 1.
    EXPECT_NEAR(enemy->GetTransform().Position().x, 1.0f + 0.75f, 1e-4f);
}

struct DragSoundCase {
    bool waitForSound;
    double expectedEnd;  // real seconds; the extra wait is on game time, here at scale 1
};

class DragSoundTest : public EnemyAnimationTest, public ::testing::WithParamInterface<DragSoundCase> {};

TEST_P(DragSoundTest, PlaysAtTheBodyAndCanBeWaitedFor) {
    const DragSoundCase& c = GetParam();
    // The clip lasts 2 s and so outlasts the 1.2 s move; otherwise waiting for the sound would
    // make no difference to the end.
    SoundEffectManager* manager = CreateSoundManager({{"Drag", 2.0f}});
    CreateEnemy([&](EnemyAnimationController& e) {
        e.deathDragSoundId = "Drag";
        e.waitForDeathDragSound = c.waitForSound;
    });
    EventLog events;
    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    // Just past the delay of 0.6 s, when the sound has started and the body has hardly moved.
    StepSeconds(0.62f);
    const std::vector<PlayingSound> playing = Playing(*manager);
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clip, "Drag");
    ExpectVecNear(playing[0].position, eng::Vec3(1.0f, 0.0f, 5.0f));
    EXPECT_FLOAT_EQ(playing[0].spatialBlend, 1.0f);
    EXPECT_EQ(events.Count("SoundEffectRequestedEvent"), 0) << "the manager is asked directly";

    engine.RunUntil([&] { return flow->finished; }, 5.0f, FrameDelta);
    EXPECT_NEAR(flow->finishedAtRealTime, c.expectedEnd, 2.0 * FrameDelta + 1e-6);
}

// The sound starts after the delay, so the end is at 0.6 + 1.2 = 1.8 without waiting for it and at
// 0.6 + 2.0 = 2.6 with waiting.
INSTANTIATE_TEST_SUITE_P(WaitForSound, DragSoundTest,
                         ::testing::Values(DragSoundCase{false, 1.8}, DragSoundCase{true, 2.6}));

// The two ways to have no drag: switched off, or a distance of 0.
struct NoDragCase {
    const char* what;
    bool playDeathDrag;
    float distance;
};

class NoDragTest : public EnemyAnimationTest, public ::testing::WithParamInterface<NoDragCase> {};

TEST_P(NoDragTest, EndsTheWaitAtOnce) {
    const NoDragCase& c = GetParam();
    CreateEnemy([&](EnemyAnimationController& e) {
        e.playDeathDrag = c.playDeathDrag;
        e.deathDragWorldXDistance = c.distance;
        // A sound is set, so the zero count below shows that it is dropped together with the move.
        e.deathDragSoundId = "Drag";
    });
    EventLog events;
    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    EXPECT_TRUE(flow->finished) << "within the call";
    // Longer than a full drag of 1.8 s, so a late start would show.
    StepSeconds(2.0f);
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().x, 1.0f);
    EXPECT_EQ(events.Count("SoundEffectRequestedEvent"), 0);
}

INSTANTIATE_TEST_SUITE_P(Off, NoDragTest,
                         ::testing::Values(NoDragCase{"disabled", false, 3.0f}, NoDragCase{"no_distance", true, 0.0f}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(EnemyAnimationTest, AnAutomaticDragStartsAtDeathAndStartsAgainFromWhereTheBodyIsWhenAsked) {
    CreateEnemy([](EnemyAnimationController& c) { c.playDeathDragAutomatically = true; });
    Die();
    EXPECT_TRUE(enemy->IsPlayingDeathDrag());
    // 0.6 s of delay and 0.6 s of the 1.2 s move.
    StepSeconds(1.2f);  // half-way through the move
    const float midway = enemy->GetTransform().Position().x;
    ASSERT_GT(midway, 1.5f);
    ASSERT_LT(midway, 4.0f);

    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    // Still inside the new delay of 0.6 s. The body not moving also shows that the first drag was
    // stopped and does not run on beside the second.
    StepSeconds(0.55f);
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().x, midway) << "the new drag waits out its delay first";
    engine.RunUntil([&] { return flow->finished; }, 3.0f, FrameDelta);
    EXPECT_TRUE(flow->finished);
    // The full distance counts again from the new start, so the body goes beyond the first drag's
    // goal of 4.
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().x, midway + 3.0f);
}

TEST_F(EnemyAnimationTest, DeactivatingTheEnemyKillsTheDragWhereItIsAndEndsTheWait) {
    CreateEnemy([](EnemyAnimationController& c) { c.deathDragDelay = 0.0f; });
    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    // With no delay this is half of the move.
    StepSeconds(0.6f);
    const float midway = enemy->GetTransform().Position().x;
    enemy->GetGameObject().SetActive(false);
    EXPECT_FALSE(enemy->IsPlayingDeathDrag());
    StepSeconds(1.0f);
    // The drag never reaches its goal, yet a flow waiting for it must go on, or the game would
    // hang on an inactive enemy.
    EXPECT_TRUE(flow->finished);
    EXPECT_FLOAT_EQ(enemy->GetTransform().Position().x, midway);
}

TEST_F(EnemyAnimationTest, TheWaitEndsWhenTheEnemyIsDestroyedDuringTheDrag) {
    CreateEnemy();
    FlowStandIn* flow = Await(enemy->PlayDeathDragAndWait());
    StepSeconds(1.0f);
    // The enemy pointer must not be used after this; only the waiting flow is checked.
    eng::Destroy(&enemy->GetGameObject());
    Step(2);
    EXPECT_TRUE(flow->finished);
}

TEST_F(EnemyAnimationTest, SettingsBelowTheirMinimumAreReportedAndClamped) {
    CreateEnemy([](EnemyAnimationController& c) {
        // Both values would be unusable as they stand: the first is a divisor in the hit speed,
        // and a move cannot last a negative time.
        c.hitPlaybackDuration = 0.0f;
        c.deathDragDuration = -1.0f;
    });
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                             "EnemyAnimationController on 'Enemy': hitPlaybackDuration 0 is below 0.01; using 0.01."));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning,
                             "EnemyAnimationController on 'Enemy': deathDragDuration -1 is below 0.01; using 0.01."));
    Damage(2, -1);
    // 0.3 / 0.01 = 30, so the speed is worked out from the clamped duration.
    EXPECT_FLOAT_EQ(animator->Speed(), HitClipLength / 0.01f);
    // Two frames, about 0.033 s, are more than the 0.01 s that the reaction lasts.
    Step(2);
    EXPECT_FALSE(enemy->IsPlayingHit());
}
