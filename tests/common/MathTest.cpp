/*
 * Pins down the conventions of the vector, quaternion and matrix helpers with small cases worked
 * by hand: axis directions, multiplication order, thresholds and the results for zero or empty
 * input. Computed vectors are mostly compared within a tolerance, while the defined edge results
 * are compared exactly. Rotations are often judged by the angle between them or by what they do to
 * a vector, because a quaternion and its negation are the same rotation. The Euler sweep is
 * stricter and compares raw bits.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "common/Mat4.h"
#include "common/MathRules.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "support/ExpectVec.h"

namespace {

using common::Mat4;
using common::Quat;
using common::Vec3;

void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = 1e-5f) {
  coiltest::ExpectNear(actual, expected, tolerance);
}

TEST(MathRules, NormalizeTurnsVectorsAtOrBelowTheThresholdIntoZero) {
  EXPECT_EQ(common::Normalize(Vec3{0.00001f, 0.0f, 0.0f}), Vec3::Zero());
  // The threshold applies to the length, not to single components: this one is about 0.0000071
  // long, so it becomes zero.
  EXPECT_EQ(common::Normalize(Vec3{0.000005f, 0.000005f, 0.0f}), Vec3::Zero());
  ExpectNear(common::Normalize(Vec3{0.00002f, 0.0f, 0.0f}), Vec3::Right());
  ExpectNear(common::Normalize(Vec3{3.0f, 0.0f, 4.0f}), Vec3{0.6f, 0.0f, 0.8f});
}

TEST(MathRules, SignOfZeroIsPlusOne) {
  EXPECT_EQ(common::Sign(0.0f), 1.0f);
  EXPECT_EQ(common::Sign(-0.0f), 1.0f);
  EXPECT_EQ(common::Sign(2.5f), 1.0f);
  EXPECT_EQ(common::Sign(-0.1f), -1.0f);
}

TEST(MathRules, InverseLerpIsZeroForAnEmptyRangeAndClampedOtherwise) {
  // An empty range would divide by zero, so the answer is 0 even though 5 lies above both ends.
  EXPECT_EQ(common::InverseLerp(2.0f, 2.0f, 5.0f), 0.0f);
  EXPECT_FLOAT_EQ(common::InverseLerp(0.0f, 10.0f, 2.5f), 0.25f);
  EXPECT_EQ(common::InverseLerp(0.0f, 10.0f, 20.0f), 1.0f);
  EXPECT_EQ(common::InverseLerp(0.0f, 10.0f, -3.0f), 0.0f);
  // A descending range works too: (2.5 - 10) / (0 - 10) = 0.75.
  EXPECT_FLOAT_EQ(common::InverseLerp(10.0f, 0.0f, 2.5f), 0.75f);
}

TEST(MathRules, FloorToIntRoundsTowardMinusInfinityAndClampHoldsBounds) {
  EXPECT_EQ(common::FloorToInt(2.9f), 2);
  // A plain cast to int truncates toward zero and would give 0 here.
  EXPECT_EQ(common::FloorToInt(-0.5f), -1);
  EXPECT_EQ(common::FloorToInt(3.0f), 3);
  EXPECT_EQ(common::Clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(common::Clamp(-5, 0, 3), 0);
}

TEST(MathRules, CrossFollowsTheComponentFormula) {
  ExpectNear(common::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
  ExpectNear(common::Cross(Vec3{1, 2, 3}, Vec3{4, 5, 6}), Vec3{-3, 6, -3});
}

TEST(MathRules, ProjectionOnAPlaneRemovesTheNormalPart) {
  ExpectNear(common::ProjectOnPlane(Vec3{1, 2, 3}, Vec3::Up()), Vec3{1, 0, 3});
  // The normal need not have unit length: the dot product -2 over the squared length 4 is -0.5,
  // and -0.5 times the normal is (0, 0, 1), which leaves zero when subtracted.
  ExpectNear(common::ProjectOnPlane(Vec3{0, 0, 1}, Vec3{0, 0, -2}), Vec3::Zero());
}

TEST(Quat, PlusNinetyDegreesAboutUpTurnsForwardIntoRight) {
  ExpectNear(Quat::AngleAxis(90.0f, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::AngleAxis(90.0f, Vec3::Right()) * Vec3::Up(), Vec3::Forward());
  ExpectNear(Quat::AngleAxis(90.0f, Vec3::Forward()) * Vec3::Right(), Vec3::Up());
}

TEST(Quat, FromToRotationTurnsOneDirectionOntoAnotherAndIsIdentityForZero) {
  const Vec3 from{1, 0, 0};
  const Vec3 to = common::Normalize(Vec3{0, 1, 1});
  ExpectNear(Quat::FromToRotation(from, to) * from, to);
  // Opposite directions have a zero cross product, so the turn axis cannot come from it, yet the
  // result must still be a half turn.
  ExpectNear(Quat::FromToRotation(Vec3::Forward(), Vec3::Back()) * Vec3::Forward(), Vec3::Back());
  EXPECT_EQ(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());
  EXPECT_EQ(Quat::FromToRotation(Vec3::Up(), Vec3::Zero()), Quat::Identity());
}

TEST(Quat, LookRotationAimsForwardAndKeepsUpAsNearAsPossible) {
  const Quat q = Quat::LookRotation(Vec3::Right(), Vec3::Up());
  ExpectNear(q * Vec3::Forward(), Vec3::Right());
  ExpectNear(q * Vec3::Up(), Vec3::Up());
  const Vec3 slope = common::Normalize(Vec3{0, 1, 1});
  const Quat tilted = Quat::LookRotation(slope, Vec3::Up());
  ExpectNear(tilted * Vec3::Forward(), slope);
  // Forward climbs at 45 degrees, so the best possible up leans by 45 degrees as well: the dot
  // product is about 0.707, just over the bound.
  EXPECT_GT(common::Dot(tilted * Vec3::Up(), Vec3::Up()), 0.7f);
  // Looking straight up still gives a valid rotation.
  ExpectNear(Quat::LookRotation(Vec3::Up(), Vec3::Up()) * Vec3::Forward(), Vec3::Up());
  EXPECT_EQ(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(Quat, EulerAnglesRoundTripInTheDocumentedOrder) {
  const Vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {45, 0, 300}, {350, 10, 5}};
  for (const Vec3& e : cases) {
    const Quat q = Quat::Euler(e);
    // Applied to a vector, the product works from right to left: z first, then x, then y.
    const Quat expected = Quat::AngleAxis(e.y, Vec3::Up()) * Quat::AngleAxis(e.x, Vec3::Right()) *
                          Quat::AngleAxis(e.z, Vec3::Forward());
    EXPECT_NEAR(common::Angle(q, expected), 0.0f, 0.05f);
    // Different angle triples can describe one rotation, so the round trip compares rotations and
    // not the angles.
    EXPECT_NEAR(common::Angle(Quat::Euler(q.ToEuler()), q), 0.0f, 0.05f);
  }
}

// Euler is three turns about the unit axes, worked out without the general AngleAxis: every
// angle gives the bits the product of the three AngleAxis turns gives, zeros of either sign,
// whole turns, huge and non-finite angles included.
TEST(Quat, EulerGivesTheBitsOfItsThreeAxisTurns) {
  const auto byAxes = [](const Vec3& d) {
    return Quat::AngleAxis(d.y, Vec3::Up()) * Quat::AngleAxis(d.x, Vec3::Right()) *
           Quat::AngleAxis(d.z, Vec3::Forward());
  };
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> angles = {0.0f, -0.0f, 90.0f, -90.0f, 180.0f, 360.0f, 720.0f, 35.0f, 8.0f, -20.0f,
                               1e-30f, -1e-30f, 1e30f, std::numeric_limits<float>::denorm_min(), inf, -inf,
                               std::numeric_limits<float>::quiet_NaN()};
  std::uint64_t state = 99;
  for (int i = 0; i < 3000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    // The shift keeps 53 bits, which a double holds exactly; dividing by 2^53 gives a fraction
    // below 1, spread here over two whole turns either way.
    angles.push_back(static_cast<float>(static_cast<double>(state >> 11) / 9007199254740992.0 * 1440.0 - 720.0));
  }
  for (std::size_t i = 0; i < angles.size(); ++i) {
    const float a = angles[i];
    // Pairs each angle with another one from the list, so that special values also meet ordinary
    // ones: index 0 (0.0) goes with index 3 (-90).
    const float b = angles[(i * 7 + 3) % angles.size()];
    for (const Vec3& d : {Vec3{a, 0, 0}, Vec3{0, a, 0}, Vec3{0, 0, a}, Vec3{a, b, 0}, Vec3{b, -0.0f, a}, Vec3{a, b, a}}) {
      const Quat fast = Quat::Euler(d);
      const Quat plain = byAxes(d);
      // Compares bytes because == would accept 0 for -0 and would reject a NaN that matches
      // itself.
      ASSERT_EQ(std::memcmp(&fast, &plain, sizeof(Quat)), 0) << d.x << " " << d.y << " " << d.z;
    }
  }
}

TEST(Quat, BlendClampsItsFactorAndTakesTheShortWay) {
  const Quat a = Quat::Identity();
  const Quat b = Quat::AngleAxis(90.0f, Vec3::Up());
  EXPECT_NEAR(common::Angle(common::Blend(a, b, 2.0f), b), 0.0f, 0.05f);
  EXPECT_NEAR(common::Angle(common::Blend(a, b, -1.0f), a), 0.0f, 0.05f);
  EXPECT_NEAR(common::Angle(common::Blend(a, b, 0.5f), Quat::AngleAxis(45.0f, Vec3::Up())), 0.0f, 0.05f);
  // The same rotation as b with all signs flipped. Blending toward it without first flipping it
  // back would go the long way round and end up half a turn away from the expected 45 degrees.
  const Quat negated{-b.x, -b.y, -b.z, -b.w};
  EXPECT_NEAR(common::Angle(common::Blend(a, negated, 0.5f), Quat::AngleAxis(45.0f, Vec3::Up())), 0.0f, 0.05f);
}

TEST(Mat4, TransformsPointsAndVectorsAndInverts) {
  const Mat4 m = Mat4::TRS({1, 2, 3}, Quat::AngleAxis(90.0f, Vec3::Up()), {2, 2, 2});
  // Scale, then rotation, then translation: (0, 0, 1) becomes (0, 0, 2), then (2, 0, 0), then (3,
  // 2, 3). The vector below skips the translation.
  ExpectNear(m.MultiplyPoint3x4(Vec3::Forward()), Vec3{3, 2, 3});
  ExpectNear(m.MultiplyVector(Vec3::Forward()), Vec3{2, 0, 0});
  ExpectNear(m.Inverse().MultiplyPoint3x4(Vec3{3, 2, 3}), Vec3::Forward());
  const Mat4 identity = m * m.Inverse();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
}

}  // namespace
