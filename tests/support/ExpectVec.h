/*
 * Compares vectors one component at a time with non-fatal checks, so a failure shows which
 * components are off.
 */
#pragma once
#include <gtest/gtest.h>

#include "core/Math.h"

// Component-wise closeness of two vectors.
inline void ExpectVecNear(eng::Vec3 actual, eng::Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}
