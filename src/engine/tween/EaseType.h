#pragma once

namespace engine::tween {

// Built-in easing functions over a normalised time t in [0, 1]; each maps 0 to 0 and 1 to 1.
enum class EaseType {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
};

// The eased progress of the function at normalised time t (not clamped).
float EvaluateEase(EaseType type, float t);

}  // namespace engine::tween
