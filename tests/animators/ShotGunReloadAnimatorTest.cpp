#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimatorFixture.h"
#include "ExpectVec.h"
#include "shotgun/ShotGunReloadAnimator.h"
#include "tween/TweenSystem.h"

using namespace eng;

namespace {

// Away from the origin, so a pull that used its offset as an absolute position would fail: the
// pulled-back z is 0.2 - 0.12 = 0.08, not -0.12.
const Vec3 BoltRest{0.0f, 0.05f, 0.2f};

// Compares by the angle between the two, since a quaternion and its negation are the same rotation
// but differ in each component.
void ExpectSameRotation(Quat actual, Quat expected, float toleranceDegrees = 0.01f) {
    EXPECT_NEAR(QuatAngle(actual, expected), 0.0f, toleranceDegrees);
}

class ReloadAnimatorTest : public AnimatorTest {
protected:
    ReloadAnimatorTest() {
        // A turned mount, so that "the shotgun's own axes" differ from the world's.
        GameObject* mount = CreateGameObject("Mount");
        mount->GetTransform().SetRotation(Euler({0.0f, 35.0f, 0.0f}));
        GameObject* gun = CreateGameObject("ShotGun", &mount->GetTransform());
        gun->GetTransform().SetLocalRotation(Euler({10.0f, -20.0f, 5.0f}));
        GameObject* body = CreateGameObject("Body", &gun->GetTransform());
        // The bolt sits under Body, not directly under the gun, so finding it by name has to
        // search deeper than the animator's own children.
        bolt = &CreateGameObject("ShotGun_BarrelGuard", &body->GetTransform())->GetTransform();
        bolt->SetLocalPosition(BoltRest);
        shotGun = &gun->GetTransform();
        animator = gun->AddComponent<ShotGunReloadAnimator>();
    }

    Transform* shotGun;
    Transform* bolt;
    ShotGunReloadAnimator* animator;
    AnimationEventRecorder events;
};

}  // namespace

TEST_F(ReloadAnimatorTest, DefaultsAndTheShotGunIsItsOwnTransform) {
    EXPECT_EQ(animator->shotGun.Get(), shotGun);
    EXPECT_EQ(animator->barrelGuardChildName, "ShotGun_BarrelGuard");
    ExpectVecNear(animator->shellLoadLocalEulerOffset, {8.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(animator->shellLoadHalfDuration, 0.08f);
    // The curve is the smoothstep 3t² - 2t³: at a quarter of the time it has covered 0.1875 -
    // 0.03125 = 0.15625 of the way.
    EXPECT_NEAR(animator->shellLoadCurve.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5f);
    EXPECT_FLOAT_EQ(animator->barrelGuardBoltLocalZOffset, -0.12f);
    EXPECT_FLOAT_EQ(animator->barrelGuardBoltHalfDuration, 0.12f);
    EXPECT_NEAR(animator->barrelGuardBoltCurve.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5f);

    // A shotgun set before the component wakes is kept.
    GameObject* holder = CreateGameObject("Holder");
    // Inactive while the component is added, so it has not yet woken when shotGun is assigned;
    // activation then wakes it with the field already set.
    holder->SetActive(false);
    auto* other = holder->AddComponent<ShotGunReloadAnimator>();
    other->shotGun = shotGun;
    holder->SetActive(true);
    EXPECT_EQ(other->shotGun.Get(), shotGun);
}

TEST_F(ReloadAnimatorTest, ReloadOfThreeShellsLoadsEachInTurnThenPullsTheBolt) {
    const Quat rest = shotGun->Rotation();
    Play(animator->PlayReload(3));
    // The routine runs up to its first wait inside Play, so the first event is there before any
    // frame is stepped.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"started 0/3"}));  // at once
    const double duration = FinishPlaying();

    EXPECT_EQ(events.Names(), (std::vector<std::string>{"started 0/3", "completed 0/3", "started 1/3", "completed 1/3",
                                                         "started 2/3", "completed 2/3", "bolt"}));
    // A load is two halves of 0.08 s and the bolt two of 0.12 s, 0.72 s in total. The allowance is
    // four waits, one per shell and one for the bolt.
    ExpectDuration(duration, 3 * 0.16 + 0.24, 4);
    for (int i = 0; i < 3; ++i) {
        const double load = events.TimeOf(Format("completed {0}/3", i)) - events.TimeOf(Format("started {0}/3", i));
        ExpectDuration(load, 0.16, 1);
    }
    // The bolt event belongs to the pulled-back point, half of its 0.24 s movement, so it comes
    // 0.12 s after the last shell and not at the end.
    ExpectDuration(events.TimeOf("bolt") - events.TimeOf("completed 2/3"), 0.12, 1);
    ExpectSameRotation(shotGun->Rotation(), rest, 1e-3f);
    ExpectVecNear(bolt->LocalPosition(), BoltRest, 1e-6f);
}

// The click sounds when the tilt seats the shell, halfway between the load's start and end.
TEST_F(ReloadAnimatorTest, TheSeatedClickIsRequestedAtTheTiltsPeak) {
    std::vector<double> clicks;
    EventSubscription requests = GameEventBus::Subscribe<SoundEffectRequestedEvent>([&clicks](const SoundEffectRequestedEvent& e) {
        if (e.SoundId == "Click") clicks.push_back(Time::Now());
    });
    animator->shellSeatedSoundId = "Click";
    Play(animator->PlayReload(2));
    FinishPlaying();
    ASSERT_EQ(clicks.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        const double started = events.TimeOf(Format("started {0}/2", i));
        // The peak is one half duration, 0.08 s, after the start. The strict comparison below
        // keeps the click from slipping to the end of the load within the latency allowance.
        ExpectDuration(clicks[static_cast<std::size_t>(i)] - started, 0.08, 1);
        EXPECT_LT(clicks[static_cast<std::size_t>(i)], events.TimeOf(Format("completed {0}/2", i)));
    }
}

TEST_F(ReloadAnimatorTest, TheBoltSoundIsRequestedAsTheBoltStartsBack) {
    std::vector<double> requests;
    EventSubscription sounds = GameEventBus::Subscribe<SoundEffectRequestedEvent>([&requests](const SoundEffectRequestedEvent& e) {
        if (e.SoundId == "Rack") requests.push_back(Time::Now());
    });
    animator->boltSoundId = "Rack";
    const double startedAt = Time::Now();
    Play(animator->PlayBolt());
    ASSERT_EQ(requests.size(), 1u);  // at once, before the bolt has moved
    // Exact equality holds because game time does not move between frames.
    EXPECT_EQ(requests[0], startedAt);
    FinishPlaying();
    // Still one after the whole movement: the return stroke asks for no second sound.
    EXPECT_EQ(requests.size(), 1u);
}

TEST_F(ReloadAnimatorTest, LoadEventsNameTheShotGunAndTheShell) {
    std::vector<const Transform*> named;
    EventSubscription started = GameEventBus::Subscribe<ShotGunShellLoadStartedEvent>(
        [&named](const ShotGunShellLoadStartedEvent& e) { named.push_back(e.ShotGun.Get()); });
    EventSubscription completed = GameEventBus::Subscribe<ShotGunShellLoadCompletedEvent>(
        [&named](const ShotGunShellLoadCompletedEvent& e) { named.push_back(e.ShotGun.Get()); });
    EventSubscription pulled = GameEventBus::Subscribe<ShotGunBoltPulledEvent>(
        [&named](const ShotGunBoltPulledEvent& e) { named.push_back(e.ShotGun.Get()); });
    Play(animator->PlayReload(1));
    FinishPlaying();
    // One shell gives three events in turn, load started, load completed and bolt pulled, each
    // naming the same gun.
    EXPECT_EQ(named, (std::vector<const Transform*>{shotGun, shotGun, shotGun}));
}

TEST_F(ReloadAnimatorTest, ReloadOfNoShellsOnlyPullsTheBolt) {
    Play(animator->PlayReload(0));
    const double duration = FinishPlaying();
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"bolt"}));
    // With no shells there is no load to wait for, leaving the bolt's 0.24 s and a single wait.
    ExpectDuration(duration, 0.24, 1);
}

TEST_F(ReloadAnimatorTest, EachShellTiltsTheShotGunAboutItsOwnAxesAndBack) {
    const Quat rest = shotGun->Rotation();
    // Multiplying on the right applies the tilt in the gun's own axes. The turned mount makes the
    // other order give a different rotation.
    const Quat tilted = rest * Euler({8.0f, 0.0f, 0.0f});
    animator->shellLoadHalfDuration = 0.25f;  // long enough for frames to pass close to the peak
    Play(animator->PlayReload(1));
    // Starts at the largest angle two rotations can have, so the first frame replaces it.
    float closest = 180.0f;
    float farthestFromRest = 0.0f;
    // The routine nominally takes 0.5 s for the shell and 0.24 s for the bolt; the time bound ends
    // the loop if it fails to finish.
    while (!flow->finished && Time::Now() < 1.0) {
        Step();
        closest = std::min(closest, QuatAngle(shotGun->Rotation(), tilted));
        farthestFromRest = std::max(farthestFromRest, QuatAngle(shotGun->Rotation(), rest));
    }
    // The two measures work together: one shows that the gun reached the expected pose, the other
    // that it went no further than 8 degrees from rest.
    EXPECT_LT(closest, 0.02f);
    EXPECT_NEAR(farthestFromRest, 8.0f, 0.02f);
    ExpectSameRotation(shotGun->Rotation(), rest, 1e-3f);
}

TEST_F(ReloadAnimatorTest, ACutShellLoadStillEndsAtTheEarlierRotation) {
    struct Case {
        const char* name;
        bool byDeactivation;  // else a move started by someone else kills the tilt
    };
    for (const Case& c : {Case{"deactivated", true}, Case{"killed by another move", false}}) {
        SCOPED_TRACE(c.name);
        // Both cases share one fixture, so the second has to drop the first one's events and
        // reactivate the gun.
        events.entries.clear();
        animator->GetGameObject().SetActive(true);
        const Quat rest = shotGun->Rotation();
        Play(animator->PlayReload(2));
        Step(3);
        // Makes sure the cut really comes mid-tilt; at rest the checks below would prove nothing.
        ASSERT_GT(QuatAngle(shotGun->Rotation(), rest), 1.0f);
        if (c.byDeactivation) {
            animator->GetGameObject().SetActive(false);
        } else {
            Tweens().KillTweensOf(*shotGun);
        }
        Step();  // the waiting routine resumes on the next frame
        // The cut load still completes and the next shell starts, because the routine is run by
        // the flow object and not by the gun that was deactivated.
        ASSERT_EQ(events.Names(), (std::vector<std::string>{"started 0/2", "completed 0/2", "started 1/2"}));
        ExpectSameRotation(shotGun->Rotation(), rest, 1e-3f);  // snapped, not left mid-tilt
        FinishPlaying();
        EXPECT_EQ(events.entries.back().what, "bolt");
        ExpectSameRotation(shotGun->Rotation(), rest, 1e-3f);
    }
}

TEST_F(ReloadAnimatorTest, BoltWithACallbackEjectsAtThePulledBackPoint) {
    Vec3 boltAtCallback{0.0f};
    std::function<void()> onBoltPulled = [&] {
        events.Add("callback");
        boltAtCallback = bolt->LocalPosition();
    };
    Play(animator->PlayBolt(onBoltPulled));
    Step();
    EXPECT_LT(bolt->LocalPosition().z, BoltRest.z);  // moving back
    const double duration = FinishPlaying();

    EXPECT_EQ(events.Names(), (std::vector<std::string>{"bolt ejects", "callback"}));
    ExpectDuration(events.TimeOf("bolt ejects") - startedAt, 0.12, 1);
    // Equal times alone would not tell the order; the list of names above shows the event before
    // the callback.
    EXPECT_EQ(events.TimeOf("callback"), events.TimeOf("bolt ejects"));  // same frame, event first
    ExpectVecNear(boltAtCallback, BoltRest + Vec3(0.0f, 0.0f, -0.12f), 1e-5f);
    ExpectDuration(duration, 0.24, 1);
    // Exact comparison needs the bolt to end on its stored rest position; adding the offset and
    // taking it away again could leave a rounding error.
    EXPECT_EQ(bolt->LocalPosition(), BoltRest);  // exactly
}

TEST_F(ReloadAnimatorTest, BoltWithoutACallbackEjectsNothing) {
    Play(animator->PlayBolt());
    FinishPlaying();
    // The event is published either way; without a callback it just does not report an ejected
    // shell.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"bolt"}));
}

TEST_F(ReloadAnimatorTest, ACutBoltPullSnapsTheBoltBack) {
    Play(animator->PlayBolt([&] { events.Add("callback"); }));
    Step(4);
    ASSERT_LT(bolt->LocalPosition().z, BoltRest.z - 0.01f);
    // Disables the component alone, leaving its object active, so the pull is cut by the
    // component's own state.
    animator->SetEnabled(false);
    Step();
    EXPECT_TRUE(flow->finished);
    EXPECT_TRUE(events.entries.empty());  // cut before the pulled-back point
    EXPECT_EQ(bolt->LocalPosition(), BoltRest);
}

TEST_F(ReloadAnimatorTest, MissingBoltPartWarnsAndSkipsTheEventAndTheCallback) {
    // Changed after the component woke, yet it takes effect: the part is looked up by name when
    // the bolt is played.
    animator->barrelGuardChildName = "Slide";
    bool called = false;
    Play(animator->PlayBolt([&] { called = true; }));
    EXPECT_TRUE(flow->finished);  // the caller simply goes on
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Reload animator could not find a ShotGun child named 'Slide'."));
    // Gives a late event or callback time to show up before checking that neither came.
    Step(30);
    EXPECT_FALSE(called);
    EXPECT_TRUE(events.entries.empty());
}

TEST_F(ReloadAnimatorTest, BoltPartFoundWhenInactive) {
    // The event is the proof that the part was found, since a missing part skips it.
    bolt->GetGameObject().SetActive(false);
    Play(animator->PlayBolt());
    FinishPlaying();
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"bolt"}));
}

TEST_F(ReloadAnimatorTest, WithoutAShotGunAReloadEndsAtOnceWithoutEvents) {
    animator->shotGun = nullptr;
    Play(animator->PlayReload(3));
    EXPECT_TRUE(flow->finished);
    Step(30);
    EXPECT_TRUE(events.entries.empty());
    // Unlike a missing bolt part, a missing gun is passed over without a warning, and the bolt is
    // not pulled either.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ReloadAnimatorTest, NothingAdvancesAtTimeScaleZero) {
    Time::SetTimeScale(0.0f);
    Play(animator->PlayReload(1));
    // Frames go by but game time stands still, so these two seconds must not count towards the
    // duration measured below.
    StepSeconds(2.0f);
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"started 0/1"}));
    EXPECT_FALSE(flow->finished);
    Time::SetTimeScale(1.0f);
    const double duration = FinishPlaying();
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"started 0/1", "completed 0/1", "bolt"}));
    // One shell of 0.16 s and the bolt's 0.24 s, with a wait for each.
    ExpectDuration(duration, 0.16 + 0.24, 2);
}

TEST_F(ReloadAnimatorTest, DestroyingTheAnimatorMidReloadLetsTheCallerGoOn) {
    Play(animator->PlayReload(3));
    Step(3);
    Destroy(animator);
    Step(2);
    EXPECT_TRUE(flow->finished);
    // Destroying the component ends the reload itself: no completion, further shell or bolt
    // follows, whereas a deactivated gun carries on through its events.
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"started 0/3"}));
}

TEST_F(ReloadAnimatorTest, ACopyOfTheShotGunDoesNotShareTheRunningTilt) {
    Play(animator->PlayReload(1));
    Step(3);
    // Copied mid-tilt, when shared state would do harm. The reference to the gun has to point at
    // the copy's own transform, or the copy would move the original.
    GameObject* copy = Instantiate(shotGun->GetGameObject());
    EXPECT_EQ(copy->GetComponent<ShotGunReloadAnimator>()->shotGun.Get(), &copy->GetTransform());
    Destroy(copy);  // its animator goes idle without cutting the original's tilt
    FinishPlaying();
    // If destroying the copy had cut the original's tilt, the load would have completed a few
    // frames in, well short of 0.16 s.
    ExpectDuration(events.TimeOf("completed 0/1") - startedAt, 0.16, 1);
}
