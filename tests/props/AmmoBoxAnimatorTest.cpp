/*
 * Runs AmmoBoxAnimator's drop and cover routines in fixed 0.125 s frames and checks poses, physics
 * state and sound requests after a known number of them. The fixture hangs a Cover under a Hinge
 * under the box. The routines are started on the animator itself, so disabling it or deactivating
 * its box ends them. With the empty ease curve the expected poses are linear in time, which lets
 * each one be worked out from start, target and elapsed frames.
 */
#include <gtest/gtest.h>

#include <vector>

#include "props/AmmoBoxAnimator.h"
#include "bus/GameEventBus.h"
#include "EngineTest.h"
#include "ExpectVec.h"
#include "physics/Rigidbody.h"

using eng::Euler;
using eng::Vec3;

namespace {

// Measures the angle between the two rotations instead of comparing Euler angles, so one turn
// written two ways, such as 350 and -10 degrees, still matches.
void ExpectSameRotation(eng::Quat actual, eng::Quat expected) { EXPECT_NEAR(eng::QuatAngle(actual, expected), 0.0f, 0.05f); }

class AmmoBoxAnimatorTest : public EngineTest {
protected:
    // A power of two is exact in a float, so four frames add up to exactly the 0.5 s most
    // animations here last.
    static constexpr float Dt = 0.125f;

    AmmoBoxAnimatorTest() {
        box = eng::CreateGameObject("AmmoBox");
        box->GetTransform().SetPositionAndRotation({0.0f, 3.0f, 0.0f}, Euler(0.0f, 10.0f, 0.0f));
        // The cover sits two levels below the box, so a search by name has to go deeper than the
        // direct children.
        eng::GameObject* hinge = eng::CreateGameObject("Hinge", &box->GetTransform());
        cover = &eng::CreateGameObject("Cover", &hinge->GetTransform())->GetTransform();
        animator = box->AddComponent<AmmoBoxAnimator>();
    }

    void Frame(int frames = 1) { engine.StepFrames(frames, Dt); }

    eng::GameObject* box = nullptr;
    eng::Transform* cover = nullptr;
    AmmoBoxAnimator* animator = nullptr;
};

}  // namespace

TEST_F(AmmoBoxAnimatorTest, TheDropStillsThePhysicsAndLandsTurningTheShorterWay) {
    // Added after the animator, so the animator can't rely on a body found at its own creation.
    auto* body = box->AddComponent<eng::Rigidbody>();
    body->SetVelocity({0.0f, -4.0f, 0.0f});
    body->SetAngularVelocity({1.0f, 0.0f, 0.0f});
    animator->ConfigureDrop({1.0f, 0.0f, 2.0f}, {0.0f, 350.0f, 0.0f}, 0.5f, eng::EaseCurve::Empty());

    // The routine runs up to its first wait inside StartRoutine, so the physics checks below hold
    // before any frame has passed.
    eng::RoutineHandle drop = animator->StartRoutine(animator->PlayDrop());
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    ExpectVecNear(body->Velocity(), Vec3(0.0f));
    ExpectVecNear(body->AngularVelocity(), Vec3(0.0f));

    // A quarter of the way: 10 degrees down to 5, not up towards 95.
    Frame();
    ExpectVecNear(box->GetTransform().Position(), {0.25f, 2.25f, 0.5f});
    ExpectSameRotation(box->GetTransform().Rotation(), Euler(0.0f, 5.0f, 0.0f));
    Frame(3);
    ExpectVecNear(box->GetTransform().Position(), {1.0f, 0.0f, 2.0f});
    ExpectSameRotation(box->GetTransform().Rotation(), Euler(0.0f, 350.0f, 0.0f));
    EXPECT_TRUE(drop);  // resumes on the frame after the tween ends
    Frame();
    EXPECT_FALSE(drop);
}

TEST_F(AmmoBoxAnimatorTest, TheLandingSoundIsRequestedWhereAndWhenTheBoxLands) {
    std::vector<SoundEffectRequestedEvent> requests;
    // The handler writes into requests by reference; requests is declared first and so is
    // destroyed after the subscription.
    EventSubscription requestSubscription =
        GameEventBus::Subscribe<SoundEffectRequestedEvent>([&](const SoundEffectRequestedEvent& e) { requests.push_back(e); });
    animator->landingSoundId = "Thud";
    animator->ConfigureDrop({1.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 0.0f}, 0.5f, eng::EaseCurve::Empty());
    animator->StartRoutine(animator->PlayDrop());
    Frame(3);
    EXPECT_TRUE(requests.empty());  // still falling
    // The fourth frame completes the 0.5 s fall and the fifth lets the routine resume after its
    // tween.
    Frame(2);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].SoundId, "Thud");
    ASSERT_TRUE(requests[0].WorldPosition);
    ExpectVecNear(*requests[0].WorldPosition, {1.0f, 0.0f, 2.0f});
    // A drop cut short never lands: no thud.
    requests.clear();
    // The first drop left the box on its target, so it's lifted again to give the second one a
    // real fall.
    box->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    animator->StartRoutine(animator->PlayDrop());
    Frame();
    animator->SetEnabled(false);
    // Five frames in all, enough for a landing had the routine still been running.
    Frame(4);
    EXPECT_TRUE(requests.empty());
}

TEST_F(AmmoBoxAnimatorTest, TheCoverOpensByTheFullDifferenceOfItsAngles) {
    animator->ConfigureCover("Cover", {-90.0f, 0.0f, 0.0f}, {-210.0f, 0.0f, 0.0f}, 0.5f, eng::EaseCurve::Empty());
    eng::RoutineHandle open = animator->StartRoutine(animator->PlayOpenCover());
    // Closed at once, reported as 270.
    ExpectVecNear(cover->LocalEulerAngles(), {270.0f, 0.0f, 0.0f}, 1e-3f);

    // 270 to -210 is a turn of -480: a quarter of it is -120 (the shorter way would be -30).
    Frame();
    ExpectSameRotation(cover->LocalRotation(), Euler(150.0f, 0.0f, 0.0f));
    Frame();
    // Halfway: 270 - 240 = 30.
    ExpectSameRotation(cover->LocalRotation(), Euler(30.0f, 0.0f, 0.0f));
    Frame(2);
    ExpectSameRotation(cover->LocalRotation(), Euler(-210.0f, 0.0f, 0.0f));
    Frame();
    EXPECT_FALSE(open);
}

TEST_F(AmmoBoxAnimatorTest, AMissingCoverIsReportedAndNothingMoves) {
    animator->coverChildName = "Lid";
    // An angle that is neither zero nor a configured one, so any write to the cover would show.
    cover->SetLocalEulerAngles({10.0f, 0.0f, 0.0f});
    eng::RoutineHandle open = animator->StartRoutine(animator->PlayOpenCover());
    EXPECT_FALSE(open);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Ammo box animator could not find a child named 'Lid'."));
    ExpectVecNear(cover->LocalEulerAngles(), {10.0f, 0.0f, 0.0f}, 1e-3f);
}

TEST_F(AmmoBoxAnimatorTest, DeactivationStopsTheFallWhereItIs) {
    animator->ConfigureDrop({0.0f, 0.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 0.5f, eng::EaseCurve::Empty());
    animator->StartRoutine(animator->PlayDrop());
    // 0.25 s of 0.5 s: half of the fall from 3 to 0 leaves the box at 1.5.
    Frame(2);
    box->SetActive(false);
    Frame(4);
    ExpectVecNear(box->GetTransform().Position(), {0.0f, 1.5f, 0.0f});
}

TEST_F(AmmoBoxAnimatorTest, ABoxWithoutABodyDropsAllTheSame) {
    animator->ConfigureDrop({0.0f, 1.0f, 0.0f}, {0.0f, 10.0f, 0.0f}, 0.25f, eng::EaseCurve::Empty());
    // Called with no Rigidbody on the box, this has to do nothing and leave the drop able to run.
    animator->DisablePhysics();
    animator->StartRoutine(animator->PlayDrop());
    Frame(2);
    ExpectVecNear(box->GetTransform().Position(), {0.0f, 1.0f, 0.0f});
}
