#include "engine/physics/ShapeRays.h"

#include <cmath>

namespace engine::physics {

bool SegmentHitsBox(const btVector3& from, const btVector3& to, const btTransform& box, const btVector3& half,
                    ShapeRayHit& out) {
  // In the box's own axes the faces are the slabs |x_i| <= half_i.
  const btMatrix3x3& basis = box.getBasis();
  const btVector3 start = (from - box.getOrigin()) * basis;
  const btVector3 delta = (to - from) * basis;
  btScalar enter = 0;
  btScalar leave = 1;
  int enterAxis = -1;
  btScalar enterSign = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const btScalar s = start[axis];
    const btScalar d = delta[axis];
    if (std::abs(d) < SIMD_EPSILON) {
      if (s < -half[axis] || s > half[axis]) return false;  // parallel to the slab, outside it
      continue;
    }
    btScalar near = (-half[axis] - s) / d;
    btScalar far = (half[axis] - s) / d;
    btScalar sign = -1;  // entering through the face on the negative side
    if (near > far) {
      std::swap(near, far);
      sign = 1;
    }
    if (near > enter) {
      enter = near;
      enterAxis = axis;
      enterSign = sign;
    }
    leave = std::min(leave, far);
    if (enter > leave) return false;
  }
  if (enterAxis < 0 || enter >= out.fraction) return false;  // starts inside, or farther than known
  btVector3 local(0, 0, 0);
  local[enterAxis] = enterSign;
  out.fraction = enter;
  out.normal = basis * local;
  return true;
}

bool SegmentHitsSphere(const btVector3& from, const btVector3& to, const btVector3& centre, btScalar radius,
                       ShapeRayHit& out) {
  const btVector3 delta = to - from;
  const btVector3 offset = from - centre;
  const btScalar a = delta.length2();
  const btScalar c = offset.length2() - radius * radius;
  if (a <= 0 || c < 0) return false;  // no segment, or it starts inside
  const btScalar b = offset.dot(delta);
  const btScalar discriminant = b * b - a * c;
  if (b > 0 || discriminant < 0) return false;  // heading away, or passing by
  const btScalar enter = (-b - std::sqrt(discriminant)) / a;
  if (enter > 1 || enter >= out.fraction) return false;
  out.fraction = enter;
  out.normal = (offset + delta * enter).normalized();
  return true;
}

}  // namespace engine::physics
