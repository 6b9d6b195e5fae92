#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ExpectVec.h"
#include "core/Math.h"

using namespace eng;

TEST(Euler, AppliesZThenXThenY) {
    // About z first: forward stays forward, right turns to up.
    ExpectVecNear(Euler(0, 0, 90) * VecRight, VecUp, 1e-3f);
    // Yaw 90 turns forward to right (y up, left-handed view).
    ExpectVecNear(Euler(0, 90, 0) * VecForward, VecRight, 1e-3f);
    // Pitch 90 tips forward down.
    ExpectVecNear(Euler(90, 0, 0) * VecForward, -VecUp, 1e-3f);
    // Combined: q = qY * qX * qZ.
    Quat combined = Euler(30, 45, 60);
    Quat manual = AngleAxis(45, VecUp) * AngleAxis(30, VecRight) * AngleAxis(60, VecForward);
    EXPECT_NEAR(QuatAngle(combined, manual), 0.0f, 1e-3f);
}

struct EulerCase {
    Vec3 input;
    Vec3 reported;
};

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, ReportsEachAngleInZeroTo360) {
    const EulerCase& c = GetParam();
    Vec3 e = EulerAngles(Euler(c.input));
    ExpectVecNear(e, c.reported, 2e-3f);
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    // Whatever the reading, it is the same rotation.
    EXPECT_NEAR(QuatAngle(Euler(e), Euler(c.input)), 0.0f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, EulerReadBack,
                         ::testing::Values(EulerCase{{-90, 0, 0}, {270, 0, 0}}, EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}}, EulerCase{{-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{{0, 370, 0}, {0, 10, 0}}, EulerCase{{0, -210, 0}, {0, 150, 0}},
                                           EulerCase{{45, 90, 0}, {45, 90, 0}}, EulerCase{{90, 30, 0}, {90, 30, 0}},
                                           EulerCase{{0, 28, 5}, {0, 28, 5}}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(Euler, RoundTripsAcrossTheRange) {
    for (float x = -80; x <= 80; x += 20)
        for (float y = -170; y <= 170; y += 34)
            for (float z = -170; z <= 170; z += 34) {
                Quat q = Euler(x, y, z);
                EXPECT_NEAR(QuatAngle(Euler(EulerAngles(q)), q), 0.0f, 1e-2f) << x << "," << y << "," << z;
            }
}

TEST(Angles, DeltaAngleTakesTheShorterWay) {
    EXPECT_FLOAT_EQ(DeltaAngle(10, 350), -20);
    EXPECT_FLOAT_EQ(DeltaAngle(350, 10), 20);
    EXPECT_FLOAT_EQ(DeltaAngle(0, 180), 180);
    EXPECT_FLOAT_EQ(DeltaAngle(0, -180), 180);
    EXPECT_FLOAT_EQ(DeltaAngle(270, -210), -120);  // -480 the full way
    EXPECT_FLOAT_EQ(WrapAngle(-90), 270);
    EXPECT_FLOAT_EQ(WrapAngle(720), 0);
}

TEST(Angles, OffsetIsAppliedInTheStartsLocalAxes) {
    Quat start = Euler(0, 90, 0);
    Quat tilted = start * Euler(8, 0, 0);
    // Tilting about the local x of a yawed rotation moves its forward (world +x) downward.
    Vec3 f = tilted * VecForward;
    EXPECT_NEAR(f.y, -std::sin(glm::radians(8.0f)), 1e-4f);
    EXPECT_GT(f.x, 0.9f);
}

TEST(SmoothDamp, SettlesOnTheTargetWithoutPassingIt) {
    float value = 0, velocity = 0;
    bool passed = false;
    for (int i = 0; i < 600; ++i) {
        value = SmoothDamp(value, 10.0f, velocity, 0.1f, 1.0f / 60.0f);
        passed |= value > 10.0f;
    }
    EXPECT_FALSE(passed);
    EXPECT_NEAR(value, 10.0f, 1e-4f);
}

TEST(SmoothDamp, EndsExactlyOnTheTargetAtAnyFrameRate) {
    struct Case {
        float smoothTime, deltaTime, target;
    };
    // Without a finish these stall one to a few hundred float steps short of the target.
    const Case cases[] = {{0.04f, 1.0f / 60.0f, 80.0f}, {0.04f, 1.0f / 240.0f, -60.0f}, {0.2f, 1.0f / 60.0f, 89.0f},
                          {1.0f, 1.0f / 60.0f, -180.0f}, {1.0f, 0.001f, 33.3f},      {0.04f, 1.0f / 30.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "smoothTime " << c.smoothTime << ", step " << c.deltaTime << ", target " << c.target);
        float value = c.target + 50.0f, velocity = 0.0f, lastGap = 50.0f;
        for (int i = 0; i < 100000 && value != c.target; ++i) {
            lastGap = std::abs(value - c.target);
            value = SmoothDamp(value, c.target, velocity, c.smoothTime, c.deltaTime);
            ASSERT_GE(value, c.target);
        }
        EXPECT_EQ(value, c.target);
        EXPECT_EQ(velocity, 0.0f);
        EXPECT_LT(lastGap, 1e-2f);  // the finish is no visible jump
    }
}

TEST(SmoothDamp, TurnsBackWithoutJumpingWhenMovingAway) {
    // At the turning point one step moves less than the float spacing, far from the target.
    float value = 0.0f, velocity = -385.0f;
    float lowest = 0.0f, largestStep = 0.0f;
    for (int i = 0; i < 3000; ++i) {
        const float before = value;
        value = SmoothDamp(value, 10.0f, velocity, 0.5f, 0.001f);
        lowest = std::min(lowest, value);
        largestStep = std::max(largestStep, std::abs(value - before));
    }
    EXPECT_LT(lowest, -30.0f);
    EXPECT_LT(largestStep, 1.0f);
}

TEST(SmoothDamp, AZeroStepMovesNothing) {
    float velocity = 0.0f;
    EXPECT_EQ(SmoothDamp(3.0f, 10.0f, velocity, 0.1f, 0.0f), 3.0f);
}

TEST(Slerp, TakesTheShortestArc) {
    Quat a = Euler(0, 10, 0);
    Quat b = -Euler(0, 350, 0);  // same rotation, opposite sign
    Quat mid = Slerp(a, b, 0.5f);
    EXPECT_NEAR(EulerAngles(mid).y, 0.0f, 1e-2f);
}
