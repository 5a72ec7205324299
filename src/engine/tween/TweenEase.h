#pragma once

#include "common/Curve.h"
#include "engine/tween/EaseType.h"

namespace engine::tween {

// How a tween or a sequence maps its normalised time to progress: a built-in function or an
// authored curve (evaluated as it stands: time 0..1 in, progress out).
class TweenEase {
 public:
  TweenEase() = default;
  explicit TweenEase(EaseType type) : _type(type) {}

  // The curve last used stays, unused, so that its room serves the next curve.
  void Use(EaseType type) {
    _type = type;
    _useCurve = false;
  }
  void Use(const common::Curve& curve) {
    _curve = curve;
    _useCurve = true;
  }

  float Apply(float t) const { return _useCurve ? _curve.Evaluate(t) : EvaluateEase(_type, t); }
  bool UsesCurve() const { return _useCurve; }
  // Room for a curve of `keys` keys.
  void ReserveCurve(std::size_t keys) { _curve.ReserveKeys(keys); }
  EaseType Type() const { return _type; }

 private:
  EaseType _type = EaseType::Linear;
  bool _useCurve = false;
  common::Curve _curve;
};

}  // namespace engine::tween
