#pragma once

#include <gtest/gtest.h>

#include "common/Vec3.h"

namespace coiltest {

// Component-wise closeness of two vectors; a failure names the component that differs.
inline void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << "x";
  EXPECT_NEAR(actual.y, expected.y, tolerance) << "y";
  EXPECT_NEAR(actual.z, expected.z, tolerance) << "z";
}

}  // namespace coiltest
