#pragma once

#include "common/Vec3.h"
#include "engine/core/Handle.h"

namespace engine::physics {

class Collider;

// The nearest hit of a ray cast. Left as it was when nothing was hit, apart from `hit`.
struct RayHit {
  bool hit = false;
  float distance = 0.0f;  // world units from the ray's origin along its direction
  common::Vec3 point;     // world position of the hit
  common::Vec3 normal;    // unit surface normal at the hit, facing the ray's origin
  core::Handle<Collider> collider;
};

}  // namespace engine::physics
