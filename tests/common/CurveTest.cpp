#include <gtest/gtest.h>

#include "common/Curve.h"

namespace {

using common::Curve;
using common::CurveKey;

TEST(Curve, PresetsEvaluateAsTheirNamesSay) {
  const Curve linear = Curve::Linear(0.0f, 0.0f, 2.0f, 1.0f);
  EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 0.25f);
  EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 0.5f);
  const Curve constant = Curve::Constant(0.7f);
  EXPECT_FLOAT_EQ(constant.Evaluate(-3.0f), 0.7f);
  EXPECT_FLOAT_EQ(constant.Evaluate(0.4f), 0.7f);
  const Curve ease = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow end
}

TEST(Curve, HoldsTheEndValuesOutsideItsKeys) {
  const Curve c = Curve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 2.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(10.0f), 6.0f);
  EXPECT_FLOAT_EQ(Curve().Evaluate(0.5f), 0.0f);
}

TEST(Curve, HermiteSplinePassesThroughKeysAndUsesTangentsBetween) {
  // Keys (0, 0) with out-tangent 1 and (1, 0) with in-tangent -1: a hump of
  // h10(t) - h11(t) = t - t^2 ... evaluated: at 0.5, 0.125 + 0.125 = 0.25.
  const Curve hump({{0.0f, 0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, -1.0f, 0.0f}});
  EXPECT_FLOAT_EQ(hump.Evaluate(0.0f), 0.0f);
  EXPECT_FLOAT_EQ(hump.Evaluate(1.0f), 0.0f);
  EXPECT_FLOAT_EQ(hump.Evaluate(0.5f), 0.25f);

  // Three keys; the middle one is hit exactly and the span is scaled by its width.
  const Curve three({{0.0f, 0.0f, 0.0f, 0.0f}, {2.0f, 1.0f, 0.0f, 0.0f}, {4.0f, 0.0f, 0.0f, 0.0f}});
  EXPECT_FLOAT_EQ(three.Evaluate(2.0f), 1.0f);
  EXPECT_FLOAT_EQ(three.Evaluate(1.0f), 0.5f);
  EXPECT_FLOAT_EQ(three.Evaluate(3.0f), 0.5f);
}

TEST(Curve, KeysAreKeptSortedByTime) {
  Curve c({{2.0f, 4.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f}});
  c.AddKey({1.0f, 9.0f, 0.0f, 0.0f});
  ASSERT_EQ(c.Keys().size(), 3u);
  EXPECT_EQ(c.Keys()[0].time, 0.0f);
  EXPECT_EQ(c.Keys()[1].time, 1.0f);
  EXPECT_EQ(c.Keys()[2].time, 2.0f);
  EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 9.0f);
}

}  // namespace
