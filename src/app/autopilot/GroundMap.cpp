/*
 * Answers height and walkability questions on a grid of lanes and rows by casting rays down into
 * the physics world. The first question about a row measures all its lanes and caches them; later
 * ones read the cache. Reset must run for each new level, because it sizes the arrays and forgets
 * the old measurements.
 */
#include "app/autopilot/GroundMap.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayHit.h"

namespace app::autopilot {

namespace {
// Together these cover heights from 60 down to -60; a surface outside that range is not found.
constexpr float kProbeTop = 60.0f;
constexpr float kProbeLength = 120.0f;
// Half the body's width: the game keeps the head from stepping sideways where its side would
// leave the ground.
constexpr float kSideReach = 0.45f;
constexpr float kLevelTolerance = 0.6f;
}  // namespace

void GroundMap::Reset(engine::physics::PhysicsWorld* physics, common::LayerMask groundMask, float startZ) {
  _physics = physics;
  _mask = groundMask;
  _startZ = startZ;
  _heights.assign(static_cast<std::size_t>(kMaxRows) * kLanes, kNoGround);
  _walkable.assign(static_cast<std::size_t>(kMaxRows) * kLanes, 0);
  _measured.assign(kMaxRows, false);
}

int GroundMap::RowAtOrAfter(float z) const {
  // The small offset absorbs float error, so a z lying on a row is not pushed to the next one.
  // With rows 0.5 apart, 1.0 past the start gives row 2 and 1.2 gives row 3.
  const int row = static_cast<int>(std::ceil((z - _startZ) / kRowStep - 1e-4f));
  return std::clamp(row, 0, kMaxRows - 1);
}

int GroundMap::NearestLane(float x) const {
  return std::clamp(static_cast<int>(std::lround((x - kFirstLaneX) / kLaneStep)), 0, kLanes - 1);
}

float GroundMap::Height(int row, int lane) {
  if (row < 0 || row >= kMaxRows || lane < 0 || lane >= kLanes) return kNoGround;
  if (!_measured[row]) Measure(row);
  return _heights[static_cast<std::size_t>(row) * kLanes + lane];
}

bool GroundMap::Walkable(int row, int lane) {
  if (row < 0 || row >= kMaxRows || lane < 0 || lane >= kLanes) return false;
  if (!_measured[row]) Measure(row);
  return _walkable[static_cast<std::size_t>(row) * kLanes + lane] != 0;
}

// Fills one row. A lane whose middle finds no ground skips the side probes and keeps the 0 that
// Reset wrote to its walkable cell.
void GroundMap::Measure(int row) {
  _measured[row] = true;
  const float z = RowZ(row);
  for (int lane = 0; lane < kLanes; ++lane) {
    const float x = LaneX(lane);
    const float middle = ProbeDown(x, z);
    const std::size_t cell = static_cast<std::size_t>(row) * kLanes + lane;
    _heights[cell] = middle;
    if (middle == kNoGround) continue;
    const float left = ProbeDown(x - kSideReach, z);
    const float right = ProbeDown(x + kSideReach, z);
    // A side over a gap reads kNoGround, which is so far from any real height that this comparison
    // rejects it without a separate test.
    _walkable[cell] = std::abs(left - middle) < kLevelTolerance && std::abs(right - middle) < kLevelTolerance;
  }
}

float GroundMap::ProbeDown(float x, float z) const {
  if (_physics == nullptr) return kNoGround;
  engine::physics::RayHit hit;
  // Triggers are ignored so that their volumes do not read as ground.
  if (!_physics->CastRay({x, kProbeTop, z}, common::Vec3::Down(), kProbeLength, _mask, hit,
                         engine::physics::TriggerRule::Ignore))
    return kNoGround;
  return kProbeTop - hit.distance;
}

}  // namespace app::autopilot
