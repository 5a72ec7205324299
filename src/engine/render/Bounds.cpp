#include "engine/render/Bounds.h"

#include <cmath>

namespace engine::render {

using common::Vec3;

Bounds Bounds::FromMinMax(const Vec3& min, const Vec3& max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }

bool Bounds::Contains(const Vec3& point) const {
  const Vec3 d = point - center;
  return std::fabs(d.x) <= extents.x && std::fabs(d.y) <= extents.y && std::fabs(d.z) <= extents.z;
}

Bounds Bounds::Transformed(const common::Mat4& matrix) const {
  // The new half-size along each world axis is the sum of the absolute matrix entries of
  // that row times the old half-sizes: no need to transform all eight corners.
  Bounds out;
  out.center = matrix.MultiplyPoint3x4(center);
  for (int row = 0; row < 3; ++row) {
    float e = 0.0f;
    for (int col = 0; col < 3; ++col) e += std::fabs(matrix(row, col)) * extents[col];
    out.extents[row] = e;
  }
  return out;
}

}  // namespace engine::render
