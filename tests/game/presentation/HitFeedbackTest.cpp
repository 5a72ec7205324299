/*
 * Drives HitFeedback by hand with fixed time steps and checks its flash, shake and head stretch
 * from start to rest.
 */
#include <gtest/gtest.h>

#include "game/presentation/HitFeedback.h"

namespace {

using game::presentation::HitFeedback;

// Adds up both axes, so a shake of strength 0.5 may measure up to 2 * 0.5 = 1.0.
float ShakeSize(const HitFeedback& f) {
  const auto s = f.ShakeOffset();
  return std::abs(s.x) + std::abs(s.y);
}

TEST(HitFeedbackTest, AHitShakesAndFlashesThenDiesAway) {
  HitFeedback feedback;
  EXPECT_EQ(feedback.FlashStrength(), 0.0f);
  EXPECT_EQ(ShakeSize(feedback), 0.0f);
  feedback.Hit(0.5f);
  EXPECT_FLOAT_EQ(feedback.FlashStrength(), 1.0f);
  float largest = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    feedback.Update(1.0f / 60.0f);
    // Keeps the peak, since the offset in a single frame may happen to be small.
    largest = std::max(largest, ShakeSize(feedback));
    EXPECT_LE(ShakeSize(feedback), 2.0f * 0.5f + 1e-4f) << "never past its strength on either axis";
  }
  EXPECT_GT(largest, 0.05f);
  EXPECT_LT(feedback.FlashStrength(), 1.0f);
  // Comes on top of the ten frames already run, so it ends past the flash's duration.
  feedback.Update(HitFeedback::kFlashDuration);
  EXPECT_EQ(feedback.FlashStrength(), 0.0f);
  EXPECT_EQ(ShakeSize(feedback), 0.0f);
}

TEST(HitFeedbackTest, AWeakerHitNeverCutsAStrongShakeShort) {
  HitFeedback strong, both;
  strong.Hit(1.0f);
  both.Hit(1.0f);
  // The weaker hit comes second, where simply overwriting the strength would shrink the shake.
  both.Hit(0.1f);
  for (int frame = 0; frame < 5; ++frame) {
    strong.Update(0.01f);
    both.Update(0.01f);
  }
  EXPECT_GE(ShakeSize(both) + 1e-4f, ShakeSize(strong) * 0.9f);
}

TEST(HitFeedbackTest, EatingStretchesTheHeadAndReturnsItToRest) {
  HitFeedback feedback;
  EXPECT_EQ(feedback.HeadScale(), common::Vec3::One());
  feedback.Eat();
  feedback.Update(HitFeedback::kSquashDuration / 2);
  const common::Vec3 mid = feedback.HeadScale();
  EXPECT_GT(mid.z, 1.1f) << "longer along its forward axis";
  EXPECT_LT(mid.x, 0.95f) << "and thinner";
  EXPECT_FLOAT_EQ(mid.x, mid.y);
  // One and a half durations have now passed, and the scale must be exactly one, not just close.
  feedback.Update(HitFeedback::kSquashDuration);
  EXPECT_EQ(feedback.HeadScale(), common::Vec3::One());
}

}  // namespace
