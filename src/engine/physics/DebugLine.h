#pragma once

#include "common/Vec3.h"

namespace engine::physics {

// One segment of a collider outline in world space, for the debug renderer.
struct DebugLine {
  common::Vec3 from;
  common::Vec3 to;
  bool trigger = false;  // lets the renderer tell trigger volumes from solid colliders
};

}  // namespace engine::physics
