#pragma once

#include <cstdint>
#include <vector>

#include "app/autopilot/GroundMap.h"
#include "app/autopilot/Route.h"

namespace app::autopilot {

class LevelScan;
class ObstacleTrack;

// Chooses the way through the road ahead. The road is a grid of lanes across and rows along
// it; at full speed each row is reached at a known time, so a box that moves can be checked
// where it will be when the head, and then each node behind it, passes that spot. Every spot
// costs something: death (falling into the sea, a cut near the head, a too-big snake, a gate
// that would leave too little), nodes lost to a cut further back, nearness to a blade; food,
// good gates and small snakes to swallow pay. The cheapest way from the head, moving at most
// a few lanes per row, wins. When every way ahead is deadly, standing still for a while is
// tried as well.
class RoutePlanner {
 public:
  static constexpr float kDeath = 1.0e6f;

  // `maxLaneStep`: lanes the finger can cross per row. `margin`: room kept from cutting boxes
  // beyond the body's own width, in world units (a player who knows the finger wanders keeps
  // further away).
  Route Plan(LevelScan& scan, int maxLaneStep, float margin);

 private:
  static constexpr int kLanes = GroundMap::kLanes;

  void GatherNearby(const LevelScan& scan, float fromZ, float toZ);
  void FillFixedCosts(LevelScan& scan);
  float GroundCost(GroundMap& ground, int row, int lane, float& outHeight, bool& outInAir) const;
  float GateCost(const LevelScan& scan, int row, int lane) const;
  float FoodReward(const LevelScan& scan, int row, int lane) const;
  float MovingCost(const LevelScan& scan, int i, int lane, double time) const;
  float EnemyCost(const LevelScan& scan, int i, int lane, double time) const;
  float StandingCost(const LevelScan& scan, float seconds) const;
  float Solve(const LevelScan& scan, float wait, int maxLaneStep, Route& route);

  GroundMap* _ground = nullptr;  // the scanned level's, for the plan being made
  float _clearance = 0.0f;
  int _firstRow = 0;
  float _headX = 0.0f;
  float _headZ = 0.0f;
  std::vector<float> _fixed;     // Route::kRows x kLanes: costs that do not depend on time
  std::vector<float> _height;    // ground height under each cell (the last ground over a gap)
  std::vector<std::uint8_t> _inAir;  // over a gap: no sideways steps there
  std::vector<float> _best;
  std::vector<std::int16_t> _from;
  std::vector<const ObstacleTrack*> _still;
  std::vector<const ObstacleTrack*> _moving;
  std::vector<std::uint8_t> _rowHasMoving;
};

}  // namespace app::autopilot
