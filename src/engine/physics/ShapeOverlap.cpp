#include "engine/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace engine::physics {

namespace {

// Keeps the edge-edge axes of nearly parallel edges from reporting a false separation.
constexpr btScalar kParallelSlack = 1e-6f;

// Whether any contact point reports penetration or touching.
class TouchTest final : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
  bool touching = false;
};

// Below this, the products of B's axes in A's frame leave kParallelSlack more than the
// rounding of the sums below can take away.
constexpr btScalar kRotationBound = 1.01f;

// Whether B's centre (`t`, in A's frame) lies inside A, for rotated frames: then none of the
// fifteen axes separates, each axis' distance being at most A's reach along it, and the
// rounding of either side staying within the slack (at most 8 float roundings of
// kRotationBound, 4.8e-7, against 1e-6 of each half extent), so the full test would answer
// true as well.
bool CentreInside(const btScalar (&t)[3], const btVector3& halfA, const btVector3& halfB,
                  const btScalar (&absR)[3][3]) {
  for (int i = 0; i < 3; ++i) {
    if (!(std::abs(t[i]) <= halfA[i]) || !(halfB[i] >= 0.0f)) return false;
    for (int j = 0; j < 3; ++j)
      if (!(absR[i][j] <= kRotationBound + kParallelSlack)) return false;
  }
  return true;
}

}  // namespace

bool ShapesTouch(btCollisionWorld& world, btCollisionObject& a, btCollisionObject& b) {
  TouchTest touch;
  world.contactPairTest(&a, &b, touch);
  return touch.touching;
}

namespace {

// B's axes in A's frame (and their absolute values with the slack), and B's centre in A's frame.
struct BoxPairFrame {
  btScalar r[3][3];
  btScalar absR[3][3];
  btScalar t[3];
};

void WorkOutFrame(const btTransform& a, const btTransform& b, BoxPairFrame& frame) {
  const btMatrix3x3& ra = a.getBasis();
  const btMatrix3x3& rb = b.getBasis();
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      frame.r[i][j] = ra.getColumn(i).dot(rb.getColumn(j));
      frame.absR[i][j] = std::abs(frame.r[i][j]) + kParallelSlack;
    }
  const btVector3 d = b.getOrigin() - a.getOrigin();
  frame.t[0] = d.dot(ra.getColumn(0));
  frame.t[1] = d.dot(ra.getColumn(1));
  frame.t[2] = d.dot(ra.getColumn(2));
}

bool NoAxisSeparates(const BoxPairFrame& frame, const btVector3& halfA, const btVector3& halfB) {
  const auto& r = frame.r;
  const auto& absR = frame.absR;
  const auto& t = frame.t;

  for (int i = 0; i < 3; ++i) {  // A's face axes
    const btScalar extentB = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
    if (std::abs(t[i]) > halfA[i] + extentB) return false;
  }
  for (int j = 0; j < 3; ++j) {  // B's face axes
    const btScalar extentA = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
    const btScalar distance = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(distance) > extentA + halfB[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {  // edge-edge axes: A's axis i crossed with B's axis j
    const int i1 = (i + 1) % 3;
    const int i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3;
      const int j2 = (j + 2) % 3;
      const btScalar extentA = halfA[i1] * absR[i2][j] + halfA[i2] * absR[i1][j];
      const btScalar extentB = halfB[j1] * absR[i][j2] + halfB[j2] * absR[i][j1];
      const btScalar distance = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(distance) > extentA + extentB) return false;
    }
  }
  return true;
}

}  // namespace

bool BoxesOverlap(const btTransform& a, const btVector3& halfA, const btTransform& b, const btVector3& halfB) {
  BoxPairFrame frame;
  WorkOutFrame(a, b, frame);
  if (CentreInside(frame.t, halfA, halfB, frame.absR)) return true;
  return NoAxisSeparates(frame, halfA, halfB);
}

bool BoxesOverlapOnAllAxes(const btTransform& a, const btVector3& halfA, const btTransform& b,
                           const btVector3& halfB) {
  BoxPairFrame frame;
  WorkOutFrame(a, b, frame);
  return NoAxisSeparates(frame, halfA, halfB);
}

bool BoxOverlapsSphere(const btTransform& box, const btVector3& half, const btVector3& centre, btScalar radius) {
  const btVector3 local = box.invXform(centre);
  const btVector3 closest(std::clamp(local.x(), -half.x(), half.x()), std::clamp(local.y(), -half.y(), half.y()),
                          std::clamp(local.z(), -half.z(), half.z()));
  return (local - closest).length2() <= radius * radius;
}

}  // namespace engine::physics
