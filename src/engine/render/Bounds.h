#pragma once

#include "common/Mat4.h"
#include "common/Vec3.h"

namespace engine::render {

// An axis-aligned box given by its centre and half-size (extents).
struct Bounds {
  common::Vec3 center;
  common::Vec3 extents;

  static Bounds FromMinMax(const common::Vec3& min, const common::Vec3& max);

  common::Vec3 Min() const { return center - extents; }
  common::Vec3 Max() const { return center + extents; }
  common::Vec3 Size() const { return extents * 2.0f; }

  bool Contains(const common::Vec3& point) const;
  // The smallest axis-aligned box around this box carried through an affine matrix.
  Bounds Transformed(const common::Mat4& matrix) const;

  bool operator==(const Bounds&) const = default;
};

}  // namespace engine::render
