#pragma once

#include <vector>

namespace common {

// One key of a curve: at `time` the curve passes through `value`; the tangents are the
// slopes (value per unit time) on the key's incoming and outgoing sides.
struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  bool operator==(const CurveKey&) const = default;
};

// An authored function of one float. Between two keys it is the cubic Hermite spline of
// their values and tangents; before the first key and after the last it holds their
// values. A curve without keys evaluates to 0.
class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<CurveKey> keys);

  // A straight line through (t0, v0) and (t1, v1), held outside.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // The same value everywhere.
  static Curve Constant(float value);
  // Smooth start and end from (t0, v0) to (t1, v1) (flat tangents).
  static Curve EaseInOut(float t0, float v0, float t1, float v1);

  float Evaluate(float time) const;

  const std::vector<CurveKey>& Keys() const { return _keys; }
  void AddKey(const CurveKey& key);  // keeps the keys sorted by time
  bool Empty() const { return _keys.empty(); }
  // Room for `count` keys, so that copying a curve of that many into this one allocates nothing.
  void ReserveKeys(std::size_t count) { _keys.reserve(count); }

  bool operator==(const Curve&) const = default;

 private:
  std::vector<CurveKey> _keys;
};

}  // namespace common
