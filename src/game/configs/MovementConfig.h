#pragma once

#include "engine/assets/FieldList.h"

namespace game::configs {

// How a snake moves: road scale, ground probing, gravity and speeds. Authored data, read
// only at run time.
class MovementConfig {
 public:
  // The fields as data files name them.
  static void DescribeFields(engine::assets::FieldList<MovementConfig>& fields);

  // The authored values, for records made in code rather than loaded from an asset.
  struct Values {
    float roadWidth = 0.0f;
    float raycastHeightOffset = 0.0f;
    float groundDistance = 0.0f;
    float gravityAcceleration = 0.0f;
    float forwardSpeed = 0.0f;
    float swallowSpeed = 0.0f;
    float effectSpeed = 0.0f;
  };

  MovementConfig() = default;
  explicit MovementConfig(const Values& values);

  // Sideways units moved by a steering input of 1.
  float RoadWidth() const { return _roadWidth; }
  // Height above the head from which the road-edge and ground rays start (units).
  float RaycastHeightOffset() const { return _raycastHeightOffset; }
  // Height the head keeps above the ground (units).
  float GroundDistance() const { return _groundDistance; }
  // Growth of the fall speed while nothing is below (units / s^2).
  float Gravity() const { return _gravityAcceleration; }
  // Speed at full forward input (units / s).
  float ForwardSpeed() const { return _forwardSpeed; }
  // Speed while following a swallowed enemy (units / s).
  float SwallowSpeed() const { return _swallowSpeed; }
  // Travel speed of the bulge a swallowed snake makes (relative body units / s).
  float EffectSpeed() const { return _effectSpeed; }

 private:
  float _roadWidth = 0.0f;
  float _raycastHeightOffset = 0.0f;
  float _groundDistance = 0.0f;
  float _gravityAcceleration = 0.0f;
  float _forwardSpeed = 0.0f;
  float _swallowSpeed = 0.0f;
  float _effectSpeed = 0.0f;
};

}  // namespace game::configs
