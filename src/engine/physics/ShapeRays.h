#pragma once

// Internal to the physics folder: exact ray tests against boxes and spheres, cheaper than
// Bullet's general convex casts, which they replace in ray queries.

#include <btBulletCollisionCommon.h>

namespace engine::physics {

struct ShapeRayHit {
  btScalar fraction = 1;  // along the segment, 0 at its start
  btVector3 normal{0, 0, 0};  // in world axes, against the ray
};

// The segment from `from` to `to` against an oriented box; a segment starting inside the box
// does not hit it (it can only leave it). True when it enters at a fraction below
// `out.fraction`, which it then overwrites.
bool SegmentHitsBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
                    ShapeRayHit& out);

// The same against a sphere.
bool SegmentHitsSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                       ShapeRayHit& out);

}  // namespace engine::physics
