#pragma once

#include <array>

#include "common/Mat4.h"
#include "engine/render/Bounds.h"

namespace engine::render {

// The view volume of a camera as six inward-facing planes in world space.
class Frustum {
 public:
  Frustum() = default;
  // From a view-projection matrix whose clip space has x, y, z in [-w, w].
  static Frustum FromViewProjection(const common::Mat4& viewProjection);

  // False only when the box lies wholly outside one of the planes. Boxes near a corner of
  // the volume can pass without touching it; that errs on the side of "seen".
  bool Intersects(const Bounds& worldBounds) const;
  bool Contains(const common::Vec3& point) const;

 private:
  struct Plane {
    common::Vec3 normal;
    float distance = 0.0f;  // the plane holds the points p with Dot(normal, p) + distance == 0
  };
  std::array<Plane, 6> _planes{};
};

}  // namespace engine::render
