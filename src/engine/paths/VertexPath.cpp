/*
 * Keeps a polyline together with a table of running distances and answers queries from the two.
 * Both SetPoints overloads fill the points and then call RefreshDistances, so the arrays stay
 * equal in length. A query by distance folds its input into the path with WrapDistance, finds the
 * stretch with SegmentAt and works out its answer from that stretch's two ends.
 */
#include "engine/paths/VertexPath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "common/MathRules.h"

namespace engine::paths {

using common::Vec3;

void VertexPath::SetPoints(std::span<const Vec3> points) {
  _points.assign(points.begin(), points.end());
  RefreshDistances();
}

void VertexPath::SetPoints(std::span<const Vec3> localPoints, const common::Mat4& localToWorld) {
  _points.resize(localPoints.size());
  for (std::size_t i = 0; i < localPoints.size(); ++i) _points[i] = localToWorld.MultiplyPoint3x4(localPoints[i]);
  RefreshDistances();
}

void VertexPath::RefreshDistances() {
  // One atomic counter serves all paths, so fills on different threads still draw different
  // numbers. It is raised before use, which leaves 0 to a path that was never filled.
  static std::atomic<std::uint64_t> lastRevision{0};
  _revision = ++lastRevision;
  _distances.resize(_points.size());
  float total = 0.0f;
  for (std::size_t i = 0; i < _points.size(); ++i) {
    // Points at x = 0, 3 and 7 give 0, 3 and 7. A repeated point adds 0, so equal neighbours can
    // occur, but the order SegmentAt searches by holds.
    if (i > 0) total += common::Distance(_points[i - 1], _points[i]);
    _distances[i] = total;
  }
}

const Vec3& VertexPath::GetPoint(int index) const {
  if (index < 0 || index >= NumPoints()) {
    throw std::out_of_range("Point index " + std::to_string(index) + " is out of range for a path of " +
                            std::to_string(NumPoints()) + " points");
  }
  return _points[static_cast<std::size_t>(index)];
}

float VertexPath::DistanceAtPoint(int index) const {
  GetPoint(index);  // range check
  return _distances[static_cast<std::size_t>(index)];
}

float VertexPath::GetClosestDistanceAlongPath(const Vec3& worldPoint) const {
  if (_points.size() < 2) return 0.0f;
  float bestSqr = std::numeric_limits<float>::infinity();
  float bestDistance = 0.0f;
  for (std::size_t i = 0; i + 1 < _points.size(); ++i) {
    const Vec3 segment = _points[i + 1] - _points[i];
    const float sqrLength = segment.SqrMagnitude();
    // Clamping keeps the nearest point between the stretch's ends. A stretch of no length would
    // divide by zero, so its start stands for it.
    const float t = sqrLength > 0.0f ? common::Clamp01(common::Dot(worldPoint - _points[i], segment) / sqrLength) : 0.0f;
    const Vec3 nearest = _points[i] + segment * t;
    const float sqr = (worldPoint - nearest).SqrMagnitude();
    if (sqr < bestSqr) {
      bestSqr = sqr;
      bestDistance = _distances[i] + (_distances[i + 1] - _distances[i]) * t;
    }
  }
  return bestDistance;
}

// Needs a length above 0, since fmod by zero gives NaN; both callers return early otherwise.
float VertexPath::WrapDistance(float distance, EndOfPath end) const {
  const float length = Length();
  switch (end) {
    case EndOfPath::Loop: {
      // Within the path fmod hands the distance back unchanged (it is exact).
      if (distance >= 0.0f && distance < length) return distance;
      const float wrapped = std::fmod(distance, length);
      // fmod keeps the sign of its first argument: on a path of length 10, -3 stays -3 and is
      // lifted to 7, while 10 itself becomes 0.
      return wrapped < 0.0f ? wrapped + length : wrapped;
    }
    case EndOfPath::Reverse: {
      // One round trip is twice the length: on a path of length 10, 13 gives 7, 23 gives 3 and -4
      // gives 4.
      const float wrapped = std::fmod(std::fabs(distance), 2.0f * length);
      return wrapped <= length ? wrapped : 2.0f * length - wrapped;
    }
    case EndOfPath::Stop: return common::Clamp(distance, 0.0f, length);
  }
  return 0.0f;
}

int VertexPath::SegmentAt(float distance) const {
  // The first point whose distance exceeds `distance` ends the stretch.
  const auto after = std::upper_bound(_distances.begin(), _distances.end(), distance);
  // With distances 0, 3, 7, a distance of 3 gives index 1, and 7 gives 2, which the clamp brings
  // back to 1, the last stretch. Fewer than two points would leave the clamp an upper limit below
  // its lower one.
  const auto index = static_cast<int>(after - _distances.begin()) - 1;
  return std::clamp(index, 0, NumPoints() - 2);
}

Vec3 VertexPath::GetPointAtDistance(float distance, EndOfPath end) const {
  if (_points.empty()) return Vec3::Zero();
  if (_points.size() == 1 || Length() <= 0.0f) return _points.front();
  const float d = WrapDistance(distance, end);
  const auto i = static_cast<std::size_t>(SegmentAt(d));
  const float span = _distances[i + 1] - _distances[i];
  // The span is 0 when the path ends in a repeated point and d is the full length.
  const float t = span > 0.0f ? (d - _distances[i]) / span : 0.0f;
  return common::Lerp(_points[i], _points[i + 1], t);
}

Vec3 VertexPath::GetDirectionAtDistance(float distance, EndOfPath end) const {
  if (_points.size() < 2 || Length() <= 0.0f) return Vec3::Zero();
  auto i = static_cast<std::size_t>(SegmentAt(WrapDistance(distance, end)));
  // Skip stretches of no length (repeated points) to the next real one.
  while (i + 2 < _points.size() && _distances[i + 1] == _distances[i]) ++i;
  return common::Normalize(_points[i + 1] - _points[i]);
}

}  // namespace engine::paths
