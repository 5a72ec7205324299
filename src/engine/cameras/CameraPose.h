#pragma once

#include "common/Quat.h"
#include "common/Vec3.h"

namespace engine::cameras {

// Where a camera is, where it looks, and its vertical field of view in degrees.
struct CameraPose {
  common::Vec3 position;
  common::Quat rotation;
  float fieldOfView = 60.0f;

  bool operator==(const CameraPose&) const = default;
};

}  // namespace engine::cameras
