#pragma once

// Internal to the physics folder: exact overlap tests for the common query cases, cheaper
// than Bullet's general convex tests. Touching counts as overlapping.

#include <btBulletCollisionCommon.h>

namespace engine::physics {

// Two oriented boxes, each given by its transform and half extents (separating axes).
bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB);
// The same by the fifteen axes alone, without BoxesOverlap's shortcut for a centre inside the
// other box; both answer alike.
bool BoxesOverlapOnAllAxes(const btTransform& a, const btVector3& halfA, const btTransform& b,
                           const btVector3& halfB);

// An oriented box and a sphere.
bool BoxOverlapsSphere(const btTransform& box, const btVector3& half, const btVector3& centre, btScalar radius);

// Any other pair (a mesh on either side), by Bullet's own pair test in `world`: whether a
// contact point lies at or below zero distance.
bool ShapesTouch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b);

}  // namespace engine::physics
