#pragma once

namespace engine::tween {

// What a tween drives on its target's transform.
enum class TweenKind {
  LocalPosition,
  WorldPosition,
  LocalScale,
  LocalRotation,
};

// How a local rotation tween reads its Euler angles (degrees).
enum class RotateMode {
  // Turn by the angles about the object's own axes, counted from its rotation when the tween
  // starts; 360 is a full turn.
  AddEuler,
  // Turn to the angles as a local rotation, the shortest way.
  Shortest,
};

}  // namespace engine::tween
