#pragma once

#include <cstdint>
#include <vector>

#include "common/LayerType.h"

namespace engine::physics {
class PhysicsWorld;
}

namespace app::autopilot {

// The walkable surface of a level as the pilot sees it: the height of the top surface on a
// grid of lanes across the road and rows along it, found by looking straight down. Rows are
// measured when first asked for (the ground of a level does not move), so a run pays only for
// the road it reaches.
class GroundMap {
 public:
  static constexpr float kLaneStep = 0.25f;
  static constexpr float kRowStep = 0.5f;
  static constexpr int kLanes = 49;  // x from -6 to 6
  static constexpr float kFirstLaneX = -6.0f;
  static constexpr int kMaxRows = 1200;  // 600 units of road
  static constexpr float kNoGround = -1.0e9f;

  // A new level: `startZ` is where row 0 lies, `groundMask` the layers that count as ground.
  void Reset(engine::physics::PhysicsWorld* physics, common::LayerMask groundMask, float startZ);

  static float LaneX(int lane) { return kFirstLaneX + kLaneStep * static_cast<float>(lane); }
  float RowZ(int row) const { return _startZ + kRowStep * static_cast<float>(row); }
  // The first row at or beyond z (clamped to the grid).
  int RowAtOrAfter(float z) const;
  int NearestLane(float x) const;

  // Height of the top surface under the lane's centre, or kNoGround over open water.
  float Height(int row, int lane);
  // Whether the snake's whole width finds ground there (the body's sides as well as its middle).
  bool Walkable(int row, int lane);

 private:
  void Measure(int row);
  float ProbeDown(float x, float z) const;

  engine::physics::PhysicsWorld* _physics = nullptr;
  common::LayerMask _mask = 0;
  float _startZ = 0.0f;
  std::vector<float> _heights;     // kMaxRows x kLanes
  std::vector<std::uint8_t> _walkable;
  std::vector<bool> _measured;
};

}  // namespace app::autopilot
