#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/LogCapture.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "support/ExpectVec.h"

namespace engine::tween::testing {

// A world stepping a quarter of a second per frame (exact in binary, so timings land on
// frame boundaries), with linear default easing unless a test asks otherwise.
class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.25f;

  TweenFixture() {
    world.Clock().UseFixedStep(kStep);
    tweens.SetDefaultEase(EaseType::Linear);
  }

  // Runs frames until the world's time reaches `seconds`.
  void RunUntil(double seconds) {
    while (world.Now() + kStep * 0.5 < seconds) world.Step();
  }

  core::SceneObject& MakeObject(const char* name = "Target") { return world.CreateObject(name); }

  core::LogCapture log;
  core::World world;
  TweenSystem& tweens = world.System<TweenSystem>();
};

using coiltest::ExpectNear;

// Same rotation (q and -q are the same rotation).
inline void ExpectSameRotation(const common::Quat& actual, const common::Quat& expected, float toleranceDegrees = 0.1f) {
  EXPECT_LT(common::Angle(actual, expected), toleranceDegrees);
}

}  // namespace engine::tween::testing
