// The exact box tests that box overlaps use, checked against Bullet's general convex test.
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
