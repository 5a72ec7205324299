/*
 * Computes eased progress with one closed formula per curve, keeping no state; t is used as given,
 * so keeping it in range is the caller's task.
 */
#include "engine/tween/EaseType.h"

#include <cmath>

#include "common/MathRules.h"

namespace engine::tween {

float EvaluateEase(EaseType type, float t) {
  using common::kPi;
  switch (type) {
    case EaseType::Linear:
      return t;
    case EaseType::InSine:
      return 1.0f - std::cos(t * kPi * 0.5f);
    case EaseType::OutSine:
      return std::sin(t * kPi * 0.5f);
    case EaseType::InOutSine:
      return -(std::cos(kPi * t) - 1.0f) * 0.5f;
    case EaseType::InQuad:
      return t * t;
    case EaseType::OutQuad:
      return t * (2.0f - t);
    case EaseType::InOutQuad:
      // The second half mirrors the first: 0.25 gives 2 * 0.0625 = 0.125 and 0.75 gives 1 - 0.125
      // = 0.875.
      return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case EaseType::InCubic:
      return t * t * t;
    case EaseType::OutCubic: {
      const float u = 1.0f - t;
      return 1.0f - u * u * u;
    }
    case EaseType::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float u = 1.0f - t;
      return 1.0f - 4.0f * u * u * u;
    }
  }
  // Reached only by a value without a case, which is then treated as linear.
  return t;
}

}  // namespace engine::tween
