#pragma once
// Vectors compared component by component within a tolerance.

#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace testing_support {

inline void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace testing_support
