/*
 * Steps a frame clock by hand in its two modes: a fixed step, which needs no real waiting, and
 * measured time with a cap on each delta.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/FrameClock.h"

namespace {

using engine::core::FrameClock;

TEST(FrameClock, AFixedStepAdvancesExactlyByTheStep) {
  FrameClock clock;
  clock.UseFixedStep(0.02f);
  for (int i = 0; i < 50; ++i) clock.Advance();
  EXPECT_EQ(clock.FrameCount(), 50);
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.02f);
  EXPECT_NEAR(clock.Now(), 1.0, 1e-6);
}

TEST(FrameClock, MeasuredTimeIsClampedToTheMaximumAfterAStall) {
  FrameClock clock;
  clock.UseMeasuredTime(0.05f);
  clock.Advance();
  // The sleep of 120 ms exceeds the 50 ms cap, so the cap is reported.
  std::this_thread::sleep_for(std::chrono::milliseconds(120));
  clock.Advance();
  EXPECT_FLOAT_EQ(clock.DeltaTime(), 0.05f);
  clock.Advance();
  EXPECT_LT(clock.DeltaTime(), 0.05f);
  EXPECT_GE(clock.DeltaTime(), 0.0f);
}

}  // namespace
