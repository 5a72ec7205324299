// The exact box tests that box overlaps use, checked against Bullet's general convex test.
#include <cmath>
#include <random>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include "engine/physics/ShapeOverlap.h"

namespace engine::physics {
namespace {

// Signed distance between two convex shapes by GJK and EPA: negative when they penetrate.
btScalar ConvexDistance(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver penetration;
  btGjkPairDetector detector(&a, &b, &simplex, &penetration);
  btDiscreteCollisionDetectorInterface::ClosestPointInput input;
  input.m_transformA = ta;
  input.m_transformB = tb;
  btPointCollector result;
  detector.getClosestPoints(input, result, nullptr);
  return result.m_hasResult ? result.m_distance : BT_LARGE_FLOAT;
}

btTransform RandomPlacement(std::mt19937& random, float spread) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  btQuaternion rotation(unit(random), unit(random), unit(random), unit(random) + 1.5f);
  rotation.normalize();
  return btTransform(rotation, btVector3(unit(random), unit(random), unit(random)) * spread);
}

btVector3 RandomHalfExtents(std::mt19937& random) {
  std::uniform_real_distribution<float> size(0.05f, 1.0f);
  return {size(random), size(random), size(random)};
}

TEST(ShapeOverlapTest, AgreesWithBulletsConvexTestOnRandomPlacements) {
  std::mt19937 random(7);
  int overlapping = 0;
  int checked = 0;
  for (int i = 0; i < 2000; ++i) {
    const btVector3 halfA = RandomHalfExtents(random);
    const btVector3 halfB = RandomHalfExtents(random);
    const btTransform ta = RandomPlacement(random, 1.5f);
    const btTransform tb = RandomPlacement(random, 1.5f);
    btBoxShape a(halfA);
    btBoxShape b(halfB);
    a.setMargin(0.0f);
    b.setMargin(0.0f);
    a.setImplicitShapeDimensions(halfA);
    b.setImplicitShapeDimensions(halfB);
    const btScalar distance = ConvexDistance(a, ta, b, tb);
    if (std::abs(distance) < 1e-3f) continue;  // too close to call for either test
    ++checked;
    overlapping += distance < 0.0f;
    EXPECT_EQ(BoxesOverlap(ta, halfA, tb, halfB), distance < 0.0f) << "case " << i << ", distance " << distance;
  }
  // Both outcomes must be well represented for the comparison to mean anything.
  EXPECT_GT(overlapping, checked / 5);
  EXPECT_LT(overlapping, checked * 4 / 5);
}

TEST(ShapeOverlapTest, AnswersAsTheFullAxisTestAlsoWhereRoundingDecides) {
  // Random pairs, parallel and axis-aligned pairs among them (where the edge axes degenerate),
  // each moved apart along a random direction to the last offset that still overlaps and
  // tried a few float steps either side of it; then B's centre put on A's corners, edges and
  // faces, with B from thin to of no size at all, where the shortcut only just applies.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  int compared = 0;
  int overlapping = 0;
  const auto compare = [&](const btTransform& ta, const btVector3& halfA, const btTransform& tb,
                           const btVector3& halfB, int index) {
    const bool expected = BoxesOverlapOnAllAxes(ta, halfA, tb, halfB);
    EXPECT_EQ(BoxesOverlap(ta, halfA, tb, halfB), expected) << "case " << index;
    ++compared;
    overlapping += expected;
  };
  for (int i = 0; i < 3000; ++i) {
    const btVector3 halfA = RandomHalfExtents(random);
    btVector3 halfB = RandomHalfExtents(random);
    btTransform ta = RandomPlacement(random, 1.0f);
    btTransform tb = RandomPlacement(random, 1.0f);
    if (i % 3 == 1) tb.setBasis(ta.getBasis());
    if (i % 3 == 2) {
      ta.setBasis(btMatrix3x3::getIdentity());
      tb.setBasis(btMatrix3x3::getIdentity());
    }
    const btVector3 direction = btVector3(unit(random), unit(random), unit(random) + 0.01f).normalized();
    const auto placedAt = [&](const btVector3& offset) {
      btTransform moved = tb;
      moved.setOrigin(ta.getOrigin() + offset);
      return moved;
    };
    float inside = 0.0f;  // centres together always overlap
    float outside = 8.0f;
    for (int step = 0; step < 40; ++step) {
      const float middle = 0.5f * (inside + outside);
      (BoxesOverlapOnAllAxes(ta, halfA, placedAt(direction * middle), halfB) ? inside : outside) = middle;
    }
    for (float offset : {inside, outside, std::nextafter(inside, 0.0f), std::nextafter(outside, 9.0f), 0.5f * inside,
                         1.5f * outside})
      compare(ta, halfA, placedAt(direction * offset), halfB, i);

    const float thinness[] = {1.0f, 1e-3f, 1e-6f, 0.0f};
    halfB *= thinness[i % 4];
    for (int corner = 0; corner < 27; ++corner) {
      const btVector3 local((corner % 3 - 1) * halfA.x(), (corner / 3 % 3 - 1) * halfA.y(), (corner / 9 - 1) * halfA.z());
      for (float scale : {1.0f, std::nextafter(1.0f, 0.0f), std::nextafter(1.0f, 2.0f)})
        compare(ta, halfA, placedAt(ta.getBasis() * (local * scale)), halfB, i);
    }
  }
  EXPECT_GT(overlapping, compared / 4);
  EXPECT_LT(overlapping, compared * 15 / 16);
}

TEST(ShapeOverlapTest, BoxAndSphere) {
  const btTransform turned(btQuaternion(btVector3(0, 1, 0), SIMD_HALF_PI / 2), btVector3(0, 0, 0));
  const btVector3 half(1, 1, 1);
  // Along the diagonal the turned box reaches sqrt(2); face-on only 1.
  EXPECT_TRUE(BoxOverlapsSphere(turned, half, btVector3(1.6f, 0, 0), 0.3f));
  EXPECT_FALSE(BoxOverlapsSphere(turned, half, btVector3(1.8f, 0, 0), 0.3f));
  EXPECT_FALSE(BoxOverlapsSphere(btTransform::getIdentity(), half, btVector3(1.35f, 1.35f, 0), 0.45f));
  EXPECT_TRUE(BoxOverlapsSphere(btTransform::getIdentity(), half, btVector3(1.3f, 0, 0), 0.3f));  // touching
}

}  // namespace
}  // namespace engine::physics
