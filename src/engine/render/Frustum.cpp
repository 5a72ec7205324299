#include "engine/render/Frustum.h"

#include <cmath>

namespace engine::render {

using common::Vec3;

Frustum Frustum::FromViewProjection(const common::Mat4& m) {
  // Each plane is the last row of the matrix plus or minus one of the other rows.
  Frustum f;
  int index = 0;
  for (int row = 0; row < 3; ++row) {
    for (const float sign : {1.0f, -1.0f}) {
      Plane& p = f._planes[static_cast<std::size_t>(index++)];
      p.normal = {m(3, 0) + sign * m(row, 0), m(3, 1) + sign * m(row, 1), m(3, 2) + sign * m(row, 2)};
      p.distance = m(3, 3) + sign * m(row, 3);
      const float length = p.normal.Magnitude();
      if (length > 0.0f) {
        p.normal /= length;
        p.distance /= length;
      }
    }
  }
  return f;
}

bool Frustum::Intersects(const Bounds& b) const {
  for (const Plane& p : _planes) {
    // The box's reach along the plane normal from its centre.
    const float reach = std::fabs(p.normal.x) * b.extents.x + std::fabs(p.normal.y) * b.extents.y +
                        std::fabs(p.normal.z) * b.extents.z;
    if (common::Dot(p.normal, b.center) + p.distance + reach < 0.0f) return false;
  }
  return true;
}

bool Frustum::Contains(const Vec3& point) const {
  for (const Plane& p : _planes)
    if (common::Dot(p.normal, point) + p.distance < 0.0f) return false;
  return true;
}

}  // namespace engine::render
