/*
 * Builds and samples curves whose keys stay sorted by time. The constructor and AddKey both keep
 * that order, and Evaluate depends on it for its binary search.
 */
#include "common/Curve.h"

#include <algorithm>

namespace common {

Curve::Curve(std::vector<CurveKey> keys) : _keys(std::move(keys)) {
  // The sort is stable, so keys sharing a time keep the order they were given in.
  std::stable_sort(_keys.begin(), _keys.end(), [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope falls back to 0.
  const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::Constant(float value) { return Curve({{0.0f, value, 0.0f, 0.0f}, {1.0f, value, 0.0f, 0.0f}}); }

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

void Curve::AddKey(const CurveKey& key) {
  // Finds the first later key, so a new key goes after existing ones with the same time, matching
  // the constructor's order.
  const auto at = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                                   [](float t, const CurveKey& k) { return t < k.time; });
  _keys.insert(at, key);
}

float Curve::Evaluate(float time) const {
  if (_keys.empty()) return 0.0f;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // At a time shared by several inner keys this passes them all, so the last one's value wins.
  const auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                     [](float t, const CurveKey& k) { return t < k.time; });
  const CurveKey& b = *next;
  const CurveKey& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float t = (time - a.time) / span;
  const float t2 = t * t;
  const float t3 = t2 * t;
  const float h00 = 2.0f * t3 - 3.0f * t2 + 1.0f;
  const float h10 = t3 - 2.0f * t2 + t;
  const float h01 = -2.0f * t3 + 3.0f * t2;
  const float h11 = t3 - t2;
  // Tangents are per unit of time while t runs from 0 to 1, hence the factor span. EaseInOut(0, 0,
  // 1, 10) at 0.25 gives h01 = 0.15625 and so 1.5625.
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace common
