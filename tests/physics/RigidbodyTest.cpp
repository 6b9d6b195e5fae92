/*
 * Drops, throws and pushes small bodies and checks where they come to rest, how fast they move,
 * when they sleep and which impacts they report. Every test starts with the fixture's table, whose
 * top is the reference height for most landings. A test sets up its bodies, steps the engine by
 * frames or by seconds, and then reads the state between steps. A frame counts as 1/60 s, while
 * physics advances in fixed steps of 0.02 s, so one frame does not always equal one physics step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "EngineTest.h"
#include "physics/BoxCollider.h"
#include "physics/Rigidbody.h"
#include "physics/SphereCollider.h"

using namespace eng;

namespace {

// The table's centre height plus half its thickness: 0.75 + 0.05 / 2. It must change together with
// the table built in the constructor.
constexpr float TableTop = 0.775f;

class RigidbodyTest : public EngineTest {
protected:
    // The table has a collider but no Rigidbody, so it stays put. It covers x from -1 to 1 and z
    // from -0.6 to 0.6; tests that want it out of the way place their bodies beyond that.
    RigidbodyTest() {
        GameObject* table = CreateGameObject("Table");
        table->GetTransform().SetPosition({0.0f, 0.75f, 0.0f});
        auto* top = table->AddComponent<BoxCollider>();
        top->size = {2.0f, 0.05f, 1.2f};
    }

    // A spent casing: a small box body.
    Rigidbody* ThrowCasing(Vec3 position, Vec3 velocity, Vec3 spin) {
        GameObject* casing = CreateGameObject("Casing");
        casing->GetTransform().SetPosition(position);
        // Square in section and long in z. Lying on a long side, its centre is 0.011 above the
        // surface.
        casing->AddComponent<BoxCollider>()->size = {0.022f, 0.022f, 0.065f};
        auto* body = casing->AddComponent<Rigidbody>();
        body->mass = 0.02f;
        body->SetVelocity(velocity);
        body->SetAngularVelocity(spin);
        return body;
    }

    // The lowest point of the box in the world, whichever way it is turned, so resting heights can
    // be compared without knowing the side it lies on. The body's own object must carry a
    // BoxCollider.
    static float Bottom(const Rigidbody& body) {
        return body.GetGameObject().GetComponent<BoxCollider>()->WorldBounds().Min().y;
    }
};

}  // namespace

TEST_F(RigidbodyTest, ThrownCasingLandsOnTheTableAndComesToRest) {
    Rigidbody* casing = ThrowCasing({0.0f, 1.0f, 0.0f}, {1.2f, 0.35f, -0.2f}, {0.0f, 18.0f, 6.0f});
    float lowest = 10.0f;
    // Three seconds, watched frame by frame: a casing that sank in and was pushed out again would
    // look right at the end. The starting value of lowest is above any height reached, so the
    // first frame replaces it.
    for (int frame = 0; frame < 180; ++frame) {
        Step();
        lowest = std::min(lowest, Bottom(*casing));
    }
    EXPECT_GT(lowest, TableTop - 0.005f) << "the casing sank into the table";
    EXPECT_TRUE(casing->IsSleeping());
    EXPECT_NEAR(Bottom(*casing), TableTop, 0.003f);
    // Lying on one of its long sides.
    const Vec3 axis = casing->GetTransform().Forward();
    EXPECT_NEAR(axis.y, 0.0f, 0.02f);

    // At rest means at rest: nothing moves in the next second.
    const Vec3 restPosition = casing->GetTransform().Position();
    const Quat restRotation = casing->GetTransform().Rotation();
    StepSeconds(1.0f);
    // Compared exactly, so even the smallest drift of a sleeping body fails.
    EXPECT_EQ(casing->GetTransform().Position(), restPosition);
    EXPECT_EQ(casing->GetTransform().Rotation(), restRotation);
}

TEST_F(RigidbodyTest, FastFallDoesNotTunnelThroughAThinTop) {
    GameObject* shelf = CreateGameObject("Shelf");
    shelf->GetTransform().SetPosition({5.0f, 0.0f, 0.0f});
    shelf->AddComponent<BoxCollider>()->size = {1.0f, 0.01f, 1.0f};
    // After falling 4 m from a start at 6 m/s the casing arrives at about 10.7 m/s. That is some
    // 0.21 m per physics step, over twenty times the shelf's thickness, so checking only the
    // position after each step could miss the shelf.
    Rigidbody* casing = ThrowCasing({5.0f, 4.0f, 0.0f}, {0.0f, -6.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    StepSeconds(2.0f);
    EXPECT_NEAR(Bottom(*casing), 0.005f, 0.003f);
}

TEST_F(RigidbodyTest, SphereLandsAndRollsWithoutSlipping) {
    GameObject* ball = CreateGameObject("Ball");
    // At 0.3 m/s for 1.5 s the ball covers at most 0.45 m, so it is still on the table when
    // checked.
    ball->GetTransform().SetPosition({-0.5f, 1.2f, 0.0f});
    ball->AddComponent<SphereCollider>()->radius = 0.05f;
    auto* body = ball->AddComponent<Rigidbody>();
    body->SetVelocity({0.3f, 0.0f, 0.0f});
    StepSeconds(1.5f);
    EXPECT_NEAR(ball->GetTransform().Position().y, TableTop + 0.05f, 0.002f);
    EXPECT_GT(body->Velocity().x, 0.1f);
    // Friction turns the slide into rolling: the contact point stands still.
    EXPECT_NEAR(body->AngularVelocity().z, -body->Velocity().x / 0.05f, 0.05f);
}

TEST_F(RigidbodyTest, KinematicBodiesStayWhereScriptsPutThemAndCarryOthers) {
    GameObject* ammoBox = CreateGameObject("AmmoBox");
    ammoBox->GetTransform().SetPosition({-0.6f, 2.0f, 0.0f});
    ammoBox->AddComponent<BoxCollider>()->size = {0.3f, 0.1f, 0.2f};
    auto* box = ammoBox->AddComponent<Rigidbody>();
    box->isKinematic = true;
    box->SetVelocity({1.0f, 0.0f, 0.0f});
    StepSeconds(1.0f);
    // Neither the velocity of 1 m/s, which would have carried it a metre, nor gravity may move a
    // kinematic body, hence the exact comparison.
    EXPECT_EQ(ammoBox->GetTransform().Position(), Vec3(-0.6f, 2.0f, 0.0f));

    // Its collider is part of the world another body lands on.
    ammoBox->GetTransform().SetPosition({-0.6f, 0.85f, 0.0f});
    Rigidbody* falling = ThrowCasing({-0.6f, 1.2f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    StepSeconds(1.5f);
    // The top of the box is at 0.85 + 0.1 / 2 = 0.9. A casing that fell through it would lie on
    // the table at 0.775.
    EXPECT_NEAR(Bottom(*falling), 0.9f, 0.003f);
}

TEST_F(RigidbodyTest, WithoutGravityAndDragVelocityIsKept) {
    Rigidbody* body = ThrowCasing({0.0f, 3.0f, 0.0f}, {0.5f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    body->useGravity = false;
    StepSeconds(1.0f);
    EXPECT_NEAR(body->GetTransform().Position().x, 0.5f, 1e-3f);
    // Far tighter than the check on x, since without gravity nothing should change the height at
    // all.
    EXPECT_NEAR(body->GetTransform().Position().y, 3.0f, 1e-6f);

    body->drag = 1.0f;
    StepSeconds(1.0f);
    // After one second 0.5 * e^-1 = 0.184 is left, between the bounds 0.15 and 0.2.
    EXPECT_LT(body->Velocity().x, 0.5f * 0.4f);
    EXPECT_GT(body->Velocity().x, 0.5f * 0.3f);  // about e^-1 per second
}

TEST_F(RigidbodyTest, FallsUnderGravityOnTheFixedStep) {
    // z = 5 is well clear of the table, so the fall is free.
    Rigidbody* body = ThrowCasing({0.0f, 10.0f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    StepSeconds(1.0f);
    // 50 fixed steps of semi-implicit Euler: v = g t, y drop = g dt^2 n(n+1)/2.
    EXPECT_NEAR(body->Velocity().y, -9.81f, 1e-3f);
    // Velocity is updated before position, which makes the drop 5.003 m instead of the exact 4.905
    // m. Updating position first would give 4.807 m, so the order of the two is tested too.
    EXPECT_NEAR(body->GetTransform().Position().y, 10.0f - 9.81f * 0.02f * 0.02f * 50.0f * 51.0f / 2.0f, 1e-3f);
}

TEST_F(RigidbodyTest, ASleepingBodyWakesWhenMovedOrPushed) {
    Rigidbody* casing = ThrowCasing({0.0f, 0.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    StepSeconds(2.0f);
    ASSERT_TRUE(casing->IsSleeping());
    // Moved through the transform and not through the body, which has to notice by itself that it
    // no longer lies where it fell asleep.
    casing->GetTransform().SetPosition({0.3f, 1.2f, 0.0f});
    StepSeconds(0.1f);
    EXPECT_FALSE(casing->IsSleeping());
    EXPECT_LT(casing->GetTransform().Position().y, 1.2f);
    StepSeconds(2.0f);
    ASSERT_TRUE(casing->IsSleeping());
    casing->SetVelocity({0.0f, 1.0f, 0.0f});
    // A single frame may be too short for a physics step, and the body must count as awake all the
    // same.
    Step();
    EXPECT_FALSE(casing->IsSleeping());
}

TEST_F(RigidbodyTest, CopiesStartAtRestWithTheSameSettings) {
    Rigidbody* body = ThrowCasing({0.0f, 3.0f, 0.0f}, {2.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f});
    body->drag = 0.7f;
    GameObject* copy = Instantiate(body->GetGameObject());
    auto* copied = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->drag, 0.7f);
    EXPECT_FLOAT_EQ(copied->mass, 0.02f);
    // Settings go over to the copy but motion does not: the original moves at 2 m/s.
    EXPECT_EQ(copied->Velocity(), Vec3(0.0f));
}

// A landing is one impact, on the collider struck, at the speed the body came down with; lying
// and rolling on it adds none; coming down on another surface is a new one.
TEST_F(RigidbodyTest, ALandingIsOneImpactOnTheColliderStruck) {
    GameObject* shelf = CreateGameObject("Shelf");
    shelf->GetTransform().SetPosition({0.5f, 0.8f, 0.0f});
    auto* shelfTop = shelf->AddComponent<BoxCollider>();
    shelfTop->size = {0.2f, 0.05f, 0.2f};
    const float height = 0.2f;
    // 0.011 is half the casing's thickness, so its underside starts exactly height above the table
    // and the formulas for speed and time below apply directly.
    Rigidbody* casing = ThrowCasing({0.0f, TableTop + 0.011f + height, 0.0f}, Vec3(0.0f), Vec3(0.0f));
    int landedAt = -1;
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        // Keeps the first frame with an impact; -1 means none yet.
        if (landedAt < 0 && casing->ImpactCount() > 0) landedAt = frame;
    }
    ASSERT_EQ(casing->ImpactCount(), 1);
    EXPECT_EQ(casing->LastImpact().collider.Get(), engine.FindObject("Table")->GetComponent<BoxCollider>());
    // sqrt(2 * 9.81 * 0.2) is about 1.98 m/s, the speed just before contact and not what is left
    // after it.
    EXPECT_NEAR(casing->LastImpact().speed, std::sqrt(2.0f * 9.81f * height), 0.1f);
    EXPECT_NEAR(casing->LastImpact().point.y, TableTop, 1e-3f);
    // The fall takes about 0.2 s, or 12 frames; two frames of slack cover the fixed steps.
    EXPECT_NEAR(landedAt, std::sqrt(2.0f * height / 9.81f) * 60.0f, 2.0f);

    // Rolled along the table: still the one impact. Lifted over the shelf and let fall: a second.
    casing->SetAngularVelocity({0.0f, 0.0f, -20.0f});
    StepSeconds(1.0f);
    EXPECT_EQ(casing->ImpactCount(), 1);
    // The shelf's top is at 0.825 and the casing's underside now at about 0.889, so it starts
    // clear of the shelf and has to fall onto it.
    casing->GetTransform().SetPosition({0.5f, 0.9f, 0.0f});
    casing->SetVelocity(Vec3(0.0f));
    StepSeconds(1.0f);
    EXPECT_EQ(casing->ImpactCount(), 2);
    EXPECT_EQ(casing->LastImpact().collider.Get(), shelfTop);
}

// Steps where every body sleeps unmoved are skipped whole; one body awake, or one moved, brings
// the whole world back for it, whatever the order of the bodies.
TEST_F(RigidbodyTest, SleepingBodiesLeaveTheOthersFallingOntoTheTable) {
    for (bool sleeperFirst : {true, false}) {
        SCOPED_TRACE(sleeperFirst ? "the sleeper first" : "the sleeper last");
        Rigidbody* early = ThrowCasing({0.5f, 0.8f, 0.0f}, Vec3(0.0f), Vec3(0.0f));
        StepSeconds(2.0f);
        ASSERT_TRUE(early->IsSleeping());
        // A metre away from the sleeper, so the two do not touch and neither can wake the other by
        // contact.
        Rigidbody* late = ThrowCasing({-0.5f, 1.0f, 0.0f}, Vec3(0.0f), Vec3(0.0f));
        if (!sleeperFirst) {
            // The same again with the sleeper enabled after the falling one.
            early->SetEnabled(false);
            early->SetEnabled(true);
        }
        // Being disabled and enabled again must not wake it, or the second round would not test a
        // sleeper at all.
        ASSERT_TRUE(early->IsSleeping());
        StepSeconds(2.0f);
        EXPECT_NEAR(Bottom(*late), TableTop, 0.003f);
        EXPECT_TRUE(late->IsSleeping());
        const Vec3 rest = late->GetTransform().Position();
        late->GetTransform().SetPosition(rest + Vec3(0.0f, 0.2f, 0.0f));
        StepSeconds(2.0f);
        EXPECT_NEAR(Bottom(*late), TableTop, 0.003f) << "a moved sleeper falls back onto the table";
        // Both go, so the second round starts again with only the table.
        engine.DestroyImmediate(&early->GetGameObject());
        engine.DestroyImmediate(&late->GetGameObject());
    }
}
