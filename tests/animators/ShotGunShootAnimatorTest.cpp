/*
 * Checks the shotgun's shooting routine: a shake, then the fire step with its event, muzzle
 * effect, recoil and an optional kick of a child part. The enemy and player animators share this
 * routine and differ in the context they use when none is given. Tests start it with Play, step
 * the clock, and compare event times, effect state and the gun's pose against the configured
 * durations. Much attention goes to the ends: after a finished, cut or deactivated shot the gun
 * must be back at its rest pose.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "AnimatorFixture.h"
#include "ExpectVec.h"
#include "shotgun/ShotGunShootEnemyAnimator.h"
#include "shotgun/ShotGunShootPlayerAnimator.h"
#include "render/ParticleSystem.h"
#include "tween/TweenSystem.h"

using namespace eng;

namespace {

// The rest pose is neither at the origin nor unrotated, so a routine that returned to zero instead
// of to the starting pose would be caught.
const Vec3 GunRest{0.1f, 0.9f, -0.3f};
const Vec3 GunRestAngles{5.0f, 180.0f, 0.0f};

class ShootAnimatorTest : public AnimatorTest {
protected:
    ShootAnimatorTest() {
        gunObject = CreateGameObject("ShotGun");
        shotGun = &gunObject->GetTransform();
        shotGun->SetLocalPosition(GunRest);
        shotGun->SetLocalEulerAngles(GunRestAngles);
        GameObject* body = CreateGameObject("Body", shotGun);
        // The pump sits two levels below the gun, so finding it by name takes a search through all
        // descendants, not just direct children. Its own rest angle of 10 degrees shows whether a
        // kick returns to where it began.
        kick = &CreateGameObject("Pump", &body->GetTransform())->GetTransform();
        kick->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
        enemy = gunObject->AddComponent<ShotGunShootEnemyAnimator>();
        enemy->playerShootsEnemyFireEffect = MakeFireEffect("MuzzleFlashEnemy");
    }

    // An inactive effect object with two particle systems, one below the other, that play only
    // when told to.
    Transform* MakeFireEffect(const char* name) {
        GameObject* effect = CreateGameObject(name, shotGun);
        effect->AddComponent<ParticleSystem>()->playOnAwake = false;
        CreateGameObject("Sparks", &effect->GetTransform())->AddComponent<ParticleSystem>()->playOnAwake = false;
        effect->SetActive(false);
        return &effect->GetTransform();
    }
    // The argument includes inactive objects; without it the systems of an effect that is switched
    // off would not be found.
    static std::vector<ParticleSystem*> ParticlesOf(Transform* effect) {
        return effect->GetGameObject().GetComponentsInChildren<ParticleSystem>(true);
    }
    // On means that the object is active and every system in it plays. An active effect with one
    // silent system does not count.
    static bool IsOn(Transform* effect) {
        if (!effect->GetGameObject().ActiveSelf()) return false;
        for (ParticleSystem* p : ParticlesOf(effect))
            if (!p->IsPlaying()) return false;
        return true;
    }
    // This is stricter than not being on: the object must be inactive and no system may still play
    // or hold particles. An effect left half running fails both checks.
    static bool IsOffAndClear(Transform* effect) {
        if (effect->GetGameObject().ActiveSelf()) return false;
        for (ParticleSystem* p : ParticlesOf(effect))
            if (p->IsPlaying() || p->ParticleCount() > 0) return false;
        return true;
    }
    // Position is compared exactly because the routine must set the rest value itself at the end.
    // Rotation is compared by angle, with room for the rounding between Euler angles and
    // quaternions.
    void ExpectAtRest() {
        EXPECT_EQ(shotGun->LocalPosition(), GunRest);
        EXPECT_NEAR(QuatAngle(shotGun->LocalRotation(), Euler(GunRestAngles)), 0.0f, 1e-3f);
    }

    // Steps to the end of the routine, noting the farthest the shotgun got from its rest pose.
    struct Excursion {
        Vec3 largestOffset{0.0f};
        float largestTurn = 0.0f;  // degrees
    };
    // Samples come once per step, so the true peak may fall between two frames; callers therefore
    // compare with a tolerance. The five-second bound keeps a routine that never ends from hanging
    // the test.
    Excursion FinishNotingExcursion() {
        Excursion e;
        while (!flow->finished && Time::Now() < startedAt + 5.0) {
            Step();
            const Vec3 offset = shotGun->LocalPosition() - GunRest;
            // The whole vector is kept, not just its length, so tests can also check the direction
            // of the recoil.
            if (glm::length(offset) > glm::length(e.largestOffset)) e.largestOffset = offset;
            e.largestTurn = std::max(e.largestTurn, QuatAngle(shotGun->LocalRotation(), Euler(GunRestAngles)));
        }
        EXPECT_TRUE(flow->finished);
        return e;
    }

    GameObject* gunObject;
    Transform* shotGun;
    Transform* kick;
    ShotGunShootEnemyAnimator* enemy;
    AnimationEventRecorder events;
};

struct LoopCountCase {
    float duration;
    float halfDuration;
    int loops;
};

}  // namespace

// One loop goes out and back and so takes twice the half duration: 1.2 / 0.16 = 7.5 becomes 8, and
// 0.17 / 0.16 is just over 1 and becomes 2.
TEST(ShakeLoopCount, FillsTheShakeButNeverLoopsOnceTooFew) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Zero, negative, infinite and NaN quotients have to end at one loop before any conversion,
    // since converting a float that does not fit into an int is undefined behaviour.
    const LoopCountCase cases[] = {
        {1.2f, 0.08f, 8},   // 7.5 loops round up
        {0.1f, 0.08f, 1},   // under one loop: one, not zero
        {0.16f, 0.08f, 1},  // exactly one
        {0.17f, 0.08f, 2},  // a little more than one
        {0.32f, 0.08f, 2},  // exactly two
        {0.0f, 0.08f, 1},   {-1.0f, 0.08f, 1},  {1.2f, 0.0f, 1},  // infinite
        {0.0f, 0.0f, 1},    // not a number
        {nan, 0.08f, 1},    {inf, 0.08f, 1},    {1.2f, -0.08f, 1},
    };
    for (const LoopCountCase& c : cases)
        EXPECT_EQ(ShotGunShootAnimator::GetShakeLoopCount(c.duration, c.halfDuration), c.loops)
            << c.duration << " / (2 x " << c.halfDuration << ")";
}

TEST_F(ShootAnimatorTest, Defaults) {
    const ShotGunShootAnimator& a = *enemy;
    // The fixture never sets this field, so the animator has to find its own object's transform by
    // itself.
    EXPECT_EQ(a.shotGun.Get(), shotGun);
    EXPECT_FLOAT_EQ(a.shakeDuration, 1.2f);
    ExpectVecNear(a.shakeLocalPositionOffset, {0.015f, 0.01f, 0.0f});
    ExpectVecNear(a.shakeLocalEulerOffset, {0.0f, 0.0f, 1.5f});
    EXPECT_FLOAT_EQ(a.shakeLoopHalfDuration, 0.08f);
    ExpectVecNear(a.liveRecoilLocalPositionOffset, {0.0f, 0.0f, -0.12f});
    ExpectVecNear(a.liveRecoilLocalEulerOffset, {-6.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(a.liveRecoilOutDuration, 0.08f);
    EXPECT_FLOAT_EQ(a.liveRecoilReturnDuration, 0.16f);
    EXPECT_FLOAT_EQ(a.fireEffectActiveDuration, 0.2f);
    ExpectVecNear(a.blankRecoilLocalPositionOffset, {0.0f, 0.0f, -0.035f});
    ExpectVecNear(a.blankRecoilLocalEulerOffset, {-1.5f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(a.blankRecoilOutDuration, 0.05f);
    EXPECT_FLOAT_EQ(a.blankRecoilReturnDuration, 0.1f);
    EXPECT_TRUE(a.childKickName.empty());
    ExpectVecNear(a.liveChildKickLocalEulerOffset, {0.0f, 0.0f, 0.0f});
    ExpectVecNear(a.blankChildKickLocalEulerOffset, {0.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(a.childKickOutDuration, 0.05f);
    EXPECT_FLOAT_EQ(a.childKickReturnDuration, 0.12f);
    // The default curves are smoothstep, 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 =
    // 0.15625, where a linear curve would give 0.25.
    for (const EaseCurve* curve : {&a.shakeCurve, &a.liveRecoilCurve, &a.blankRecoilCurve, &a.childKickCurve})
        EXPECT_NEAR(curve->Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5f);
    EXPECT_FALSE(a.playerShootsPlayerFireEffect || a.enemyShootsPlayerFireEffect || a.enemyShootsEnemyFireEffect);
}

TEST_F(ShootAnimatorTest, LiveShotShakesFiresOnceWithItsEffectAndRecoils) {
    Transform* effect = enemy->playerShootsEnemyFireEffect.Get();
    bool effectOnWhenFired = false;
    // The handler looks at the effect while the event is being published, which shows that the
    // effect is switched on before listeners hear of the shot.
    EventSubscription fired = GameEventBus::Subscribe<ShotGunFiredEvent>(
        [&](const ShotGunFiredEvent&) { effectOnWhenFired = IsOn(effect); });
    double effectOffAt = -1.0;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    while (!flow->finished && Time::Now() < 5.0) {
        Step();
        // The effect is also off before the shot, so its switching off is noted only once it has
        // been seen on. It lasts 0.2 s and the recoil 0.24 s, so this happens while the loop still
        // runs.
        if (effectOffAt < 0.0 && effectOnWhenFired && !IsOn(effect)) effectOffAt = Time::Now();
    }
    ASSERT_TRUE(flow->finished);

    EXPECT_EQ(events.Names(), (std::vector<std::string>{"fired Live PlayerShootsEnemy"}));
    const double firedAt = events.TimeOf("fired Live PlayerShootsEnemy");
    // The shake takes 8 loops of 0.16 s, which is 1.28 s and thus a little longer than the
    // configured 1.2 s.
    ExpectDuration(firedAt - startedAt, 1.28, 1);
    EXPECT_TRUE(effectOnWhenFired);
    ExpectDuration(effectOffAt - firedAt, 0.2, 1);
    EXPECT_TRUE(IsOffAndClear(effect));
    // After the event come 0.08 s of recoil out and 0.16 s back, which makes the whole shot 1.52 s
    // long.
    ExpectDuration(flow->finishedAt - firedAt, 0.24, 1);
    ExpectDuration(flow->finishedAt - startedAt, 1.52, 2);
    ExpectAtRest();
    EXPECT_EQ(enemy->LastPlayedShellKind(), ShotGunShellKind::Live);
    EXPECT_EQ(enemy->LastPlayedFireEffectContext(), ShotGunFireEffectContext::PlayerShootsEnemy);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ShootAnimatorTest, TheShakeMovesAndTurnsTheShotGunByItsOffsets) {
    enemy->shakeDuration = 0.1f;
    enemy->shakeLoopHalfDuration = 0.25f;  // long enough for frames to pass close to the peak
    // With the recoil silenced, the largest excursion can only come from the shake.
    enemy->blankRecoilLocalPositionOffset = Vec3(0.0f);
    enemy->blankRecoilLocalEulerOffset = Vec3(0.0f);
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Blank));
    // The shake rounds up to one full loop of 2 x 0.25 s, so the shot fires after 0.5 s despite a
    // shake duration of 0.1 s.
    const Excursion e = FinishNotingExcursion();
    ExpectVecNear(e.largestOffset, {0.015f, 0.01f, 0.0f}, 2e-4f);
    EXPECT_NEAR(e.largestTurn, 1.5f, 0.03f);
    ExpectDuration(events.TimeOf("fired Blank PlayerShootsEnemy") - startedAt, 0.5, 1);  // one loop
    ExpectAtRest();
}

TEST_F(ShootAnimatorTest, ShellKindChoosesLiveOrBlankFire) {
    struct Case {
        ShotGunShellKind kind;
        bool live;
    };
    // The value 9 is no known kind and is treated as blank: no effect and the small recoil.
    const Case cases[] = {{ShotGunShellKind::Live, true},      {ShotGunShellKind::EmpoweredLive, true},
                          {ShotGunShellKind::Electric, true},  {ShotGunShellKind::Blank, false},
                          {ShotGunShellKind::Healing, false},  {static_cast<ShotGunShellKind>(9), false}};
    enemy->shakeDuration = 0.0f;
    Transform* effect = enemy->playerShootsEnemyFireEffect.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(ToString(c.kind));
        events.entries.clear();
        Play(enemy->PlayShootEnemy(c.kind));
        // With the shake at zero the shot fires inside Play, so event and effect are checked
        // before the first step.
        EXPECT_EQ(events.Names(), (std::vector<std::string>{Format("fired {0} PlayerShootsEnemy", ToString(c.kind))}));
        EXPECT_EQ(IsOn(effect), c.live);
        const Excursion e = FinishNotingExcursion();
        EXPECT_NEAR(e.largestOffset.z, c.live ? -0.12f : -0.035f, 0.005f);
        EXPECT_NEAR(e.largestTurn, c.live ? 6.0f : 1.5f, 0.25f);
        // Live recoil takes 0.08 + 0.16 = 0.24 s and blank recoil 0.05 + 0.1 = 0.15 s.
        ExpectDuration(flow->finishedAt - startedAt, c.live ? 0.24 : 0.15, 1);
        ExpectAtRest();
        EXPECT_EQ(enemy->LastPlayedShellKind(), c.kind);
        StepSeconds(0.3f);  // the effect goes off
    }
    // The blank kinds fire without an effect and this must not be reported as a missing one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(ShootAnimatorTest, EachAnimatorHasItsOwnContextWhenNoneIsGiven) {
    // Both animators sit on the same gun, so each must keep its own record of the last shot. The
    // player's record must survive the enemy's two later shots.
    auto* player = gunObject->AddComponent<ShotGunShootPlayerAnimator>();
    player->shakeDuration = 0.0f;
    player->playerShootsPlayerFireEffect = MakeFireEffect("MuzzleFlashPlayer");
    enemy->shakeDuration = 0.0f;
    Play(player->PlayShootPlayer(ShotGunShellKind::Healing));
    FinishPlaying();
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Blank));
    FinishPlaying();
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Electric, ShotGunFireEffectContext::EnemyShootsEnemy));
    FinishPlaying();
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"fired Healing PlayerShootsPlayer", "fired Blank PlayerShootsEnemy",
                                                         "fired Electric EnemyShootsEnemy"}));
    EXPECT_EQ(player->LastPlayedFireEffectContext(), ShotGunFireEffectContext::PlayerShootsPlayer);
    EXPECT_EQ(enemy->LastPlayedFireEffectContext(), ShotGunFireEffectContext::EnemyShootsEnemy);
}

TEST_F(ShootAnimatorTest, ShakeOfZeroFiresAtOnce) {
    // Zero skips the shake altogether, although the loop count for zero is one. Any positive
    // duration, however short, runs at least one loop.
    enemy->shakeDuration = 0.0f;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"fired Live PlayerShootsEnemy"}));
    // Exact equality is meant: no frame may pass between the start and the shot.
    EXPECT_EQ(events.entries[0].time, startedAt);
}

TEST_F(ShootAnimatorTest, AShortShakeStillShakesOneLoop) {
    enemy->shakeDuration = 0.1f;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Blank));
    FinishPlaying();
    ExpectDuration(events.TimeOf("fired Blank PlayerShootsEnemy") - startedAt, 0.16, 1);
}

TEST_F(ShootAnimatorTest, MissingFireEffectWarnsAndTheShotGoesOn) {
    enemy->shakeDuration = 0.0f;
    // No effect is assigned for this context and there is no second animator to borrow from, so
    // the warning is due, while event and recoil follow as usual.
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live, ShotGunFireEffectContext::EnemyShootsPlayer));
    const Excursion e = FinishNotingExcursion();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShotGun live fire has no Fire Effect assigned for EnemyShootsPlayer."));
    EXPECT_EQ(log.Entries().back().context, "ShotGun");
    EXPECT_EQ(events.Names(), (std::vector<std::string>{"fired Live EnemyShootsPlayer"}));
    EXPECT_NEAR(e.largestOffset.z, -0.12f, 0.005f);
    EXPECT_FALSE(IsOn(enemy->playerShootsEnemyFireEffect.Get()));  // another context's effect stays off
}

TEST_F(ShootAnimatorTest, AMissingFireEffectIsBorrowedFromTheTwin) {
    auto* player = gunObject->AddComponent<ShotGunShootPlayerAnimator>();
    player->shakeDuration = 0.0f;
    enemy->shakeDuration = 0.0f;
    Transform* enemysFlash = enemy->playerShootsEnemyFireEffect.Get();
    Transform* playersFlash = MakeFireEffect("MuzzleFlashPlayer");
    // Each animator now lacks the effect for the context it will be asked for, and the other one
    // holds it. Borrowing is thus tested in both directions.
    enemy->playerShootsEnemyFireEffect = nullptr;
    player->playerShootsEnemyFireEffect = enemysFlash;
    enemy->enemyShootsPlayerFireEffect = playersFlash;

    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    EXPECT_TRUE(IsOn(enemysFlash));
    FinishPlaying();
    Play(player->PlayShootPlayer(ShotGunShellKind::Live, ShotGunFireEffectContext::EnemyShootsPlayer));
    EXPECT_TRUE(IsOn(playersFlash));
    FinishPlaying();
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);

    // Only a twin on the same object lends its effects.
    GameObject* elsewhere = CreateGameObject("Elsewhere");
    elsewhere->AddComponent<ShotGunShootPlayerAnimator>()->playerShootsEnemyFireEffect = enemysFlash;
    // The only remaining holder of this effect is on another object. The enemy still has an effect
    // for another context, which must not be used in its place.
    player->playerShootsEnemyFireEffect = nullptr;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "ShotGun live fire has no Fire Effect assigned for PlayerShootsEnemy."));
}

TEST_F(ShootAnimatorTest, SwitchingTheEffectOnRestartsItsParticles) {
    Transform* effect = enemy->playerShootsEnemyFireEffect.Get();
    // The systems are filled and the object is then switched off directly, so particles may be
    // left over from before the shot.
    effect->GetGameObject().SetActive(true);
    for (ParticleSystem* p : ParticlesOf(effect)) {
        p->rateOverTime = 200.0f;
        p->Play(false);
    }
    Step(10);
    for (ParticleSystem* p : ParticlesOf(effect)) ASSERT_GT(p->ParticleCount(), 0);
    effect->GetGameObject().SetActive(false);

    enemy->shakeDuration = 0.0f;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    for (ParticleSystem* p : ParticlesOf(effect)) {
        EXPECT_TRUE(p->IsPlaying());
        // No step has run since Play, so nothing new has been emitted; any particle counted here
        // would be an old one that the restart failed to clear.
        EXPECT_EQ(p->ParticleCount(), 0);
    }
}

TEST_F(ShootAnimatorTest, EffectWithoutADurationStaysOnUntilTheAnimatorIsDeactivated) {
    enemy->shakeDuration = 0.0f;
    // A duration of zero means no timed switch-off, not an effect that ends at once. Disabling the
    // animator is then what clears it.
    enemy->fireEffectActiveDuration = 0.0f;
    Transform* effect = enemy->playerShootsEnemyFireEffect.Get();
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    FinishPlaying();
    StepSeconds(3.0f);
    EXPECT_TRUE(IsOn(effect));
    enemy->SetEnabled(false);
    EXPECT_TRUE(IsOffAndClear(effect));
}

TEST_F(ShootAnimatorTest, AKickPartTurnsFromTheRecoilsTurningPointAndCanLengthenTheShot) {
    struct Case {
        const char* name;
        ShotGunShellKind kind;
        Vec3 kickOffset;
        double length;  // of the fire step
    };
    // The kick starts when the recoil turns back and takes 0.05 + 0.12 = 0.17 s. For a blank that
    // outlasts the 0.1 s return, so the step takes 0.22 s instead of 0.15 s, and a kick with no
    // offset takes its time too.
    const Case cases[] = {
        {"live, still kick: out + return is longer", ShotGunShellKind::Live, Vec3(0.0f), 0.08 + 0.16},
        {"blank, still kick: the kick is longer", ShotGunShellKind::Blank, Vec3(0.0f), 0.05 + 0.17},
        {"blank, turning kick", ShotGunShellKind::Blank, Vec3(0.0f, 0.0f, -20.0f), 0.05 + 0.17},
    };
    enemy->shakeDuration = 0.0f;
    enemy->childKickName = "Pump";
    const Quat kickRest = kick->LocalRotation();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both offsets are set, so the case's kick applies whichever recoil the shell kind
        // selects.
        enemy->liveChildKickLocalEulerOffset = c.kickOffset;
        enemy->blankChildKickLocalEulerOffset = c.kickOffset;
        Play(enemy->PlayShootEnemy(c.kind));
        float largestKick = 0.0f;
        double kickStartedAt = -1.0;
        while (!flow->finished && Time::Now() < startedAt + 2.0) {
            Step();
            const float turn = QuatAngle(kick->LocalRotation(), kickRest);
            // A turn below 0.01 degrees is taken as rounding noise and not as the start of the
            // kick.
            if (turn > 0.01f && kickStartedAt < 0.0) kickStartedAt = Time::Now();
            largestKick = std::max(largestKick, turn);
        }
        ASSERT_TRUE(flow->finished);
        ExpectDuration(flow->finishedAt - startedAt, c.length, 1);
        EXPECT_NEAR(largestKick, glm::length(c.kickOffset), 0.5f);
        // A still kick never sets the start time, so it stays at -1 and the check would make no
        // sense for it.
        if (glm::length(c.kickOffset) > 0.0f) {
            EXPECT_GT(kickStartedAt - startedAt, 0.05);  // not before the recoil turns back
        }
        EXPECT_EQ(kick->LocalRotation(), kickRest);
        ExpectAtRest();
    }
}

TEST_F(ShootAnimatorTest, AKickNameThatMatchesNothingIsIgnored) {
    enemy->shakeDuration = 0.0f;
    enemy->childKickName = "Nothing";
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Blank));
    // The unmatched name must not cost time either: the shot keeps the plain blank length of 0.15
    // s.
    ExpectDuration(FinishPlaying(), 0.15, 1);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(ShootAnimatorTest, ACutShakeOrRecoilSnapsBackLikeACompletedOne) {
    struct Case {
        const char* name;
        int framesBeforeCut;  // the shake lasts 1.28 s; the recoil starts after it
    };
    enemy->childKickName = "Pump";
    enemy->liveChildKickLocalEulerOffset = {0.0f, 0.0f, -20.0f};
    const Quat kickRest = kick->LocalRotation();
    // At 60 frames a second, frame 30 is 0.5 s into the shake. Frame 85 is at about 1.42 s, after
    // the recoil turned at 1.36 s and before it ends at 1.52 s, so the kick is under way too.
    for (const Case& c : {Case{"shake", 30}, Case{"recoil", 85}}) {
        SCOPED_TRACE(c.name);
        events.entries.clear();
        Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
        Step(c.framesBeforeCut);
        // Makes sure the gun is away from rest at the moment of the cut; otherwise the snap back
        // would prove nothing.
        ASSERT_GT(glm::length(shotGun->LocalPosition() - GunRest), 1e-4f);
        // Only the gun's own tweens are killed. The kick runs on another transform, so the routine
        // itself must notice the cut and put that part back as well.
        Tweens().KillTweensOf(*shotGun);  // another move cuts it short
        Step();
        EXPECT_EQ(shotGun->LocalPosition(), GunRest);  // snapped at once, exactly
        EXPECT_EQ(kick->LocalRotation(), kickRest);
        FinishPlaying();
        // A cut shake still leads to the shot, and a cut recoil does not fire a second time, so
        // there is one event in either case.
        EXPECT_EQ(events.Names(), (std::vector<std::string>{"fired Live PlayerShootsEnemy"}));
        ExpectAtRest();
        StepSeconds(0.3f);
    }
}

TEST_F(ShootAnimatorTest, DeactivationStopsTheShotAndSwitchesTheEffectsOff) {
    Transform* effect = enemy->playerShootsEnemyFireEffect.Get();
    Transform* other = MakeFireEffect("EnemySelfFlash");
    // This effect was not started by the shot. Deactivation has to switch off every assigned
    // effect, not just the one in use.
    other->GetGameObject().SetActive(true);
    enemy->enemyShootsEnemyFireEffect = other;
    enemy->shakeDuration = 0.0f;
    // One second outlasts the recoil and the three steps before the cut, so the timed switch-off
    // is still pending when the animator is disabled.
    enemy->fireEffectActiveDuration = 1.0f;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    Step(3);
    ASSERT_TRUE(IsOn(effect));
    enemy->SetEnabled(false);
    EXPECT_TRUE(IsOffAndClear(effect));
    EXPECT_TRUE(IsOffAndClear(other));
    Step();
    EXPECT_TRUE(flow->finished);
    ExpectAtRest();
    // The wait runs past the second the effect would have lasted, when a surviving routine would
    // act on it.
    StepSeconds(1.5f);  // the stopped effect routine does not come back
    EXPECT_TRUE(IsOffAndClear(effect));
}

TEST_F(ShootAnimatorTest, WithoutAShotGunTheShotEndsAtOnceWithoutAnEvent) {
    enemy->shotGun = nullptr;
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Electric, ShotGunFireEffectContext::EnemyShootsEnemy));
    EXPECT_TRUE(flow->finished);
    Step(100);
    EXPECT_TRUE(events.entries.empty());
    // The request was for Electric and EnemyShootsEnemy, yet both records keep their initial
    // values: a shot that cannot take place is not recorded.
    EXPECT_EQ(enemy->LastPlayedShellKind(), ShotGunShellKind::Live);
    EXPECT_EQ(enemy->LastPlayedFireEffectContext(), ShotGunFireEffectContext::PlayerShootsPlayer);
}

TEST_F(ShootAnimatorTest, DestroyingTheAnimatorMidShotLetsTheCallerGoOn) {
    Play(enemy->PlayShootEnemy(ShotGunShellKind::Live));
    // Ten steps are well inside the 1.28 s shake, so the shot has not fired and no event may
    // follow once the animator is gone.
    Step(10);
    Destroy(enemy);
    Step(2);
    // The caller waits on the routine, so destroying the animator must end that wait instead of
    // leaving the caller stuck.
    EXPECT_TRUE(flow->finished);
    EXPECT_TRUE(events.entries.empty());
}
