/*
 * Gives the tween tests a fixture that steps the engine in fixed frames, with a callback log and
 * tolerant comparisons for vectors and rotations.
 */
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "tween/EaseCurve.h"
#include "tween/TweenSystem.h"

// Frames of an eighth of a second: every time below is exact in binary.
class TweenTest : public EngineTest {
protected:
    static constexpr float Dt = 0.125f;

    void Frame(int frames = 1) { engine.StepFrames(frames, Dt); }
    eng::Transform& NewTransform(const char* name = "Target") { return eng::CreateGameObject(name)->GetTransform(); }

    eng::TweenSystem& tweens = eng::Tweens();
    std::vector<std::string> calls;  // callback log
};

inline void ExpectVec3Near(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Compares by the angle between the rotations rather than by components, since q and -q describe
// the same rotation.
inline void ExpectSameRotation(eng::Quat actual, eng::Quat expected) {
    EXPECT_NEAR(eng::QuatAngle(actual, expected), 0.0f, 0.01f);
}
