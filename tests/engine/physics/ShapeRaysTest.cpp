// The exact ray tests that ray casts use, checked against Bullet's own ray test of the shape.
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/ShapeRays.h"

namespace engine::physics {
namespace {

struct BulletHit {
  bool hit = false;
  btScalar fraction = 1;
  btVector3 normal{0, 0, 0};
};

BulletHit BulletRay(const btVector3& from, const btVector3& to, btCollisionShape& shape, const btTransform& placement) {
  btCollisionObject object;
  object.setCollisionShape(&shape);
  object.setWorldTransform(placement);
  btCollisionWorld::ClosestRayResultCallback result(from, to);
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), &object, &shape, placement, result);
  return {result.hasHit(), result.m_closestHitFraction, result.m_hitNormalWorld};
}

btTransform RandomPlacement(std::mt19937& random) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  btQuaternion rotation(unit(random), unit(random), unit(random), unit(random) + 1.5f);
  rotation.normalize();
  return btTransform(rotation, btVector3(unit(random), unit(random), unit(random)));
}

btVector3 RandomPoint(std::mt19937& random, float spread) {
  std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
  return btVector3(unit(random), unit(random), unit(random)) * spread;
}

// Bullet's convex ray test works to a tolerance: segments grazing an edge or starting on the
// surface are too close to call. Those are the ones whose outcome changes when the shape
// grows or shrinks by a hair, and hits right at the start of the segment.
constexpr btScalar kHair = 0.01f;
// Bullet's convex cast stops refining a hit this close to the surface (in world units; at
// grazing angles it stops short by up to about 0.07).
constexpr btScalar kDistanceTolerance = 0.1f;

// Where our hit lies in the box's own axes, in units of its half extents: on the face its
// normal names.
void ExpectOnTheFaceOfItsNormal(const btVector3& from, const btVector3& to, const btTransform& box,
                                const btVector3& half, const ShapeRayHit& hit) {
  const btVector3 point = (from.lerp(to, hit.fraction) - box.getOrigin()) * box.getBasis();
  const btVector3 localNormal = hit.normal * box.getBasis();
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar relative = point[axis] / half[axis];
    if (std::abs(localNormal[axis]) > 0.5f) {
      EXPECT_NEAR(relative, localNormal[axis] > 0 ? 1.0f : -1.0f, 1e-4f);
    } else {
      EXPECT_LE(std::abs(relative), 1.0f + 1e-4f);
    }
  }
}

TEST(ShapeRaysTest, BoxesAgreeWithBulletsRayTestOnRandomSegments) {
  std::mt19937 random(11);
  std::uniform_real_distribution<float> size(0.1f, 1.5f);
  int hits = 0;
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const btVector3 half(size(random), size(random), size(random));
    const btTransform placement = RandomPlacement(random);
    const btVector3 from = RandomPoint(random, 4.0f);
    const btVector3 to = RandomPoint(random, 4.0f);
    ShapeRayHit ours;
    const bool hit = SegmentHitsBox(from, to, placement, half, ours);
    ShapeRayHit shrunk;
    ShapeRayHit grown;
    if (SegmentHitsBox(from, to, placement, half * (1 - kHair), shrunk) !=
            SegmentHitsBox(from, to, placement, half * (1 + kHair), grown) ||
        (hit && ours.fraction * (to - from).length() < kDistanceTolerance))
      continue;
    ++checked;
    btBoxShape box(half);
    box.setMargin(0.0f);
    box.setImplicitShapeDimensions(half);
    const BulletHit expected = BulletRay(from, to, box, placement);
    ASSERT_EQ(hit, expected.hit) << "case " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(ours.fraction * (to - from).length(), expected.fraction * (to - from).length(), kDistanceTolerance)
        << "case " << i;
    SCOPED_TRACE("case " + std::to_string(i));
    ExpectOnTheFaceOfItsNormal(from, to, placement, half, ours);
  }
  EXPECT_GT(checked, 2800);
  EXPECT_GT(hits, checked / 10);
}

TEST(ShapeRaysTest, SpheresAgreeWithBulletsRayTestOnRandomSegments) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> size(0.1f, 1.5f);
  int hits = 0;
  int checked = 0;
  for (int i = 0; i < 3000; ++i) {
    const btScalar radius = size(random);
    const btVector3 centre = RandomPoint(random, 1.0f);
    const btVector3 from = RandomPoint(random, 4.0f);
    const btVector3 to = RandomPoint(random, 4.0f);
    ShapeRayHit ours;
    const bool hit = SegmentHitsSphere(from, to, centre, radius, ours);
    ShapeRayHit shrunk;
    ShapeRayHit grown;
    if (SegmentHitsSphere(from, to, centre, radius * (1 - kHair), shrunk) !=
            SegmentHitsSphere(from, to, centre, radius * (1 + kHair), grown) ||
        (hit && ours.fraction * (to - from).length() < kDistanceTolerance))
      continue;
    ++checked;
    btSphereShape sphere(radius);
    const BulletHit expected = BulletRay(from, to, sphere, btTransform(btQuaternion::getIdentity(), centre));
    ASSERT_EQ(hit, expected.hit) << "case " << i;
    if (!hit) continue;
    ++hits;
    EXPECT_NEAR(ours.fraction * (to - from).length(), expected.fraction * (to - from).length(), kDistanceTolerance)
        << "case " << i;
    EXPECT_NEAR((from.lerp(to, ours.fraction) - centre).length(), radius, 1e-4f) << "case " << i;
    EXPECT_GT(ours.normal.dot(expected.normal), 0.99f) << "case " << i;
  }
  EXPECT_GT(checked, 2800);
  EXPECT_GT(hits, checked / 20);
}

TEST(ShapeRaysTest, OnlyHitsNearerThanTheKnownOneAreTaken) {
  const btTransform identity = btTransform::getIdentity();
  ShapeRayHit hit;
  ASSERT_TRUE(SegmentHitsBox(btVector3(0, 5, 0), btVector3(0, -5, 0), identity, btVector3(1, 1, 1), hit));
  EXPECT_FLOAT_EQ(hit.fraction, 0.4f);
  EXPECT_EQ(hit.normal, btVector3(0, 1, 0));
  // A box behind the known hit, then one in front of it.
  EXPECT_FALSE(SegmentHitsBox(btVector3(0, 5, 0), btVector3(0, -5, 0), btTransform(btQuaternion::getIdentity(), btVector3(0, -2, 0)),
                              btVector3(1, 1, 1), hit));
  EXPECT_TRUE(SegmentHitsSphere(btVector3(0, 5, 0), btVector3(0, -5, 0), btVector3(0, 3, 0), 1, hit));
  EXPECT_FLOAT_EQ(hit.fraction, 0.1f);
  // From inside, a shape is not hit.
  ShapeRayHit inside;
  EXPECT_FALSE(SegmentHitsBox(btVector3(0, 0, 0), btVector3(0, -5, 0), identity, btVector3(1, 1, 1), inside));
  EXPECT_FALSE(SegmentHitsSphere(btVector3(0, 0, 0), btVector3(0, -5, 0), btVector3(0, 0, 0), 1, inside));
}

}  // namespace
}  // namespace engine::physics
