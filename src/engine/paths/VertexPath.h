#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "common/Mat4.h"
#include "common/Vec3.h"
#include "engine/paths/EndOfPath.h"

namespace engine::paths {

// A polyline through world-space points, with each point's distance along the line from
// the first. Queries allocate nothing; refilling with the same number of points reuses the
// storage. A path without points answers distance 0 and the zero vector.
class VertexPath {
 public:
  VertexPath() = default;
  explicit VertexPath(std::span<const common::Vec3> points) { SetPoints(points); }

  void SetPoints(std::span<const common::Vec3> points);
  // The points carried through a matrix (a path authored in an object's local space).
  void SetPoints(std::span<const common::Vec3> localPoints, const common::Mat4& localToWorld);

  int NumPoints() const { return static_cast<int>(_points.size()); }
  // Throws std::out_of_range for an index outside [0, NumPoints()).
  const common::Vec3& GetPoint(int index) const;
  const std::vector<common::Vec3>& Points() const { return _points; }
  // Changes with every SetPoints, and no two paths ever share one: whoever keeps an answer
  // worked out from a path knows by it whether the path is still the one it asked.
  std::uint64_t Revision() const { return _revision; }
  // Distance along the path from the first point to the point at `index`.
  float DistanceAtPoint(int index) const;
  float Length() const { return _distances.empty() ? 0.0f : _distances.back(); }

  // The distance along the path of the path's point nearest to `worldPoint`. Where two
  // stretches are equally near, the earlier one wins.
  float GetClosestDistanceAlongPath(const common::Vec3& worldPoint) const;
  // The point at `distance` from the start; distances outside [0, Length()] follow `end`.
  common::Vec3 GetPointAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;
  // The unit direction of the stretch at `distance` (zero for a path of fewer than two
  // distinct points).
  common::Vec3 GetDirectionAtDistance(float distance, EndOfPath end = EndOfPath::Loop) const;

 private:
  void RefreshDistances();
  float WrapDistance(float distance, EndOfPath end) const;
  // The stretch [index, index + 1] holding `distance` (already within [0, Length()]).
  int SegmentAt(float distance) const;

  std::vector<common::Vec3> _points;
  std::vector<float> _distances;  // cumulative, one per point
  std::uint64_t _revision = 0;
};

}  // namespace engine::paths
