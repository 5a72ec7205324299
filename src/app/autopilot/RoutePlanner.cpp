/*
 * Searches a grid of rows and lanes for the cheapest path from the head. Plan notes the head and
 * clearance, GatherNearby sorts the obstacles into still and moving, and FillFixedCosts prices
 * what does not change with time; Solve then adds moving boxes and enemies at each row's arrival
 * time and runs a row-by-row shortest path. These steps share the member arrays and must run in
 * that order, since later ones read `_ground`, `_firstRow`, `_height` and `_inAir`. If the result
 * is deadly, Solve runs again for longer and longer waits.
 */
#include "app/autopilot/RoutePlanner.h"

#include <algorithm>
#include <cmath>

#include "app/autopilot/LevelScan.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"

namespace app::autopilot {

namespace {

// What one node of body is worth, in the planner's units of cost.
constexpr float kNodeValue = 0.5f;
// Room kept between the body and a box that cuts, at the least.
constexpr float kClearance = 0.12f;
// Nearer than this to a cutting box costs a little, so the way keeps its distance.
constexpr float kComfort = 0.4f;
// Height above which a step in the ground is a wall, not a slope.
constexpr float kWallStep = 0.6f;
// The widest gap looked across.
constexpr int kGapRows = 12;
// Standing still is tried for up to this long, in steps of kWaitStep.
constexpr float kLongestWait = 2.5f;
constexpr float kWaitStep = 0.25f;
// One step of 0.25 seconds costs 0.5, as much as one body node.
constexpr float kWaitCostPerSecond = 2.0f;
constexpr float kSidewaysCostPerLane = 0.05f;
constexpr float kOffCentreCost = 0.01f;
constexpr int kNodesChecked = 24;
// How far to the side of a big snake's body the head may pass, beyond the clearance.
constexpr float kSwallowReach = 1.08f;

// Half of kDeath, because food and gates are subtracted along the way and a deadly total must
// still read as deadly after that.
bool IsDeadly(float cost) { return cost >= RoutePlanner::kDeath * 0.5f; }

}  // namespace

Route RoutePlanner::Plan(LevelScan& scan, int maxLaneStep, float margin) {
  _clearance = kClearance + std::max(margin, 0.0f);
  const LevelScan::Player& player = scan.PlayerState();
  _ground = &scan.Ground();
  GroundMap& ground = *_ground;
  _headX = player.head.x;
  _headZ = player.head.z;
  _firstRow = ground.RowAtOrAfter(_headZ + 0.05f);
  GatherNearby(scan, _headZ - 2.0f, ground.RowZ(_firstRow + Route::kRows) + 2.0f);
  FillFixedCosts(scan);

  Route best;
  best.cost = Solve(scan, 0.0f, maxLaneStep, best);
  if (!IsDeadly(best.cost)) return best;
  Route waiting;
  for (float wait = kWaitStep; wait <= kLongestWait + 1e-3f; wait += kWaitStep) {
    const float standing = StandingCost(scan, wait);
    if (IsDeadly(standing)) break;  // waiting longer only gets the body cut too
    const float cost = standing + Solve(scan, wait, maxLaneStep, waiting) + wait * kWaitCostPerSecond;
    // The plan without a wait is deadly, so the first wait that is not deadly replaces it, and a
    // longer one wins only by being cheaper. If all are deadly, the cheapest is returned with
    // `safe` false.
    if (cost < best.cost) {
      waiting.cost = cost;
      best = waiting;
    }
  }
  return best;
}

// Rebuilds the pointer lists and marks the rows within 1 unit of a moving box's observed z range,
// so that Solve calls MovingCost only for those.
void RoutePlanner::GatherNearby(const LevelScan& scan, float fromZ, float toZ) {
  _still.clear();
  _moving.clear();
  for (const ObstacleTrack& track : scan.Obstacles()) {
    if (track.IsGone() || track.MaxZ() < fromZ || track.MinZ() > toZ) continue;
    (track.IsAnimated() ? _moving : _still).push_back(&track);
  }
  _rowHasMoving.assign(Route::kRows, 0);
  const GroundMap& ground = *_ground;
  for (int i = 0; i < Route::kRows; ++i) {
    const float z = ground.RowZ(_firstRow + i);
    for (const ObstacleTrack* track : _moving)
      if (z > track->MinZ() - 1.0f && z < track->MaxZ() + 1.0f) _rowHasMoving[i] = 1;
  }
}

void RoutePlanner::FillFixedCosts(LevelScan& scan) {
  const std::size_t cells = static_cast<std::size_t>(Route::kRows) * kLanes;
  _fixed.assign(cells, 0.0f);
  _height.assign(cells, 0.0f);
  _inAir.assign(cells, 0);
  const LevelScan::Player& player = scan.PlayerState();
  GroundMap& ground = scan.Ground();
  for (int i = 0; i < Route::kRows; ++i) {
    const int row = _firstRow + i;
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::size_t cell = static_cast<std::size_t>(i) * kLanes + lane;
      float height = 0.0f;
      bool inAir = false;
      float cost = GroundCost(ground, row, lane, height, inAir);
      // Stored before the costs below, because FoodReward reads the height of this cell.
      _height[cell] = height;
      _inAir[cell] = inAir;
      if (IsDeadly(cost)) {
        _fixed[cell] = cost;
        continue;
      }
      const common::Vec3 point{GroundMap::LaneX(lane), height + player.groundDistance, ground.RowZ(row)};
      for (const ObstacleTrack* track : _still) {
        const float distance = track->Distance(point, scan.Now());
        if (distance < player.radius + _clearance) {
          cost = kDeath;
          break;
        }
        // Rises in a straight line from 0 at the edge of the comfort zone to 0.4 * 3 = 1.2 at the
        // clearance, and adds up over several boxes.
        if (distance < player.radius + _clearance + kComfort) cost += (player.radius + _clearance + kComfort - distance) * 3.0f;
      }
      if (!IsDeadly(cost)) cost += GateCost(scan, i, lane) - FoodReward(scan, i, lane);
      cost += kOffCentreCost * std::abs(point.x);
      _fixed[cell] = cost;
    }
  }
}

float RoutePlanner::GroundCost(GroundMap& ground, int row, int lane, float& outHeight, bool& outInAir) const {
  const float height = ground.Height(row, lane);
  if (height != GroundMap::kNoGround) {
    outHeight = height;
    if (!ground.Walkable(row, lane)) return 50.0f;  // the body would hang over an edge
    const float before = ground.Height(row - 1, lane);
    // Only a step up from ground in the row before counts; a landing after a gap is judged by the
    // gap's own cells.
    if (before != GroundMap::kNoGround && height - before > kWallStep) return kDeath;  // runs into a wall
    return 0.0f;
  }
  // Open water under the head: a way over only when ground comes again soon enough, low
  // enough for the fall to reach it before the head meets its edge.
  int back = row - 1;
  while (back > row - kGapRows && ground.Height(back, lane) == GroundMap::kNoGround) --back;
  int ahead = row + 1;
  while (ahead < row + kGapRows && ground.Height(ahead, lane) == GroundMap::kNoGround) ++ahead;
  const float from = ground.Height(back, lane);
  const float to = ground.Height(ahead, lane);
  if (from == GroundMap::kNoGround || to == GroundMap::kNoGround) return kDeath;
  const float seconds = (ground.RowZ(ahead) - ground.RowZ(back)) / 8.0f;
  // With 1 unit between the two edges the fall lasts 0.125 seconds and drops 0.23, leaving the
  // head 0.27 above the old ground. The check below asks for 0.3 above the new ground, so that
  // ground must lie about 0.03 lower.
  const float headOverFarEdge = from + 0.5f - 0.5f * 30.0f * seconds * seconds;
  if (headOverFarEdge - to < 0.3f) return kDeath;
  outHeight = from;
  outInAir = true;
  return 0.5f;
}

float RoutePlanner::GateCost(const LevelScan& scan, int i, int lane) const {
  const LevelScan::Player& player = scan.PlayerState();
  const float z = _ground->RowZ(_firstRow + i);
  const float x = GroundMap::LaneX(lane);
  float cost = 0.0f;
  for (const LevelScan::Gate& gate : scan.Gates()) {
    const engine::physics::BoxCollider* box = gate.collider.Get();
    if (box == nullptr || !box->Enabled() || !box->Object().ActiveInHierarchy()) continue;
    // Half a row either way gives the gate to its nearest row; the tolerance keeps one midway
    // between two rows from slipping past both.
    if (std::abs(z - gate.centre.z) > GroundMap::kRowStep * 0.5f + 1e-3f) continue;
    if (std::abs(x - gate.centre.x) > gate.halfWidth + player.radius) continue;
    if (player.widthMultiplier + gate.width <= player.minWidth + 0.01f) return kDeath;
    // With 10 nodes and a minimum of 3, a gate of -6 leaves 4, which is not more than 3 + 1, so it
    // is deadly. Both tests use the player's present size, not what earlier gates on the way would
    // make of it.
    if (player.nodes + gate.length <= player.minNodes + 1) return kDeath;
    // A gain lowers the cost and a loss raises it: width 0.1 and 4 nodes are worth 1.2 + 2.0 =
    // 3.2.
    cost -= gate.width * 12.0f + static_cast<float>(gate.length) * kNodeValue + (gate.biggerHead ? 0.5f : 0.0f);
  }
  return cost;
}

float RoutePlanner::FoodReward(const LevelScan& scan, int i, int lane) const {
  const float z = _ground->RowZ(_firstRow + i);
  const float x = GroundMap::LaneX(lane);
  const float y = _height[static_cast<std::size_t>(i) * kLanes + lane];
  float reward = 0.0f;
  for (const LevelScan::FoodItem& food : scan.Food()) {
    const engine::core::SceneObject* object = food.object.Get();
    if (object == nullptr || !object->ActiveInHierarchy()) continue;
    if (std::abs(z - food.position.z) > GroundMap::kRowStep * 0.5f + 1e-3f) continue;
    if (std::abs(x - food.position.x) < 0.7f && std::abs(y - food.position.y) < 1.0f)
      reward += food.nodes * kNodeValue + 0.3f;
  }
  return reward;
}

float RoutePlanner::MovingCost(const LevelScan& scan, int i, int lane, double time) const {
  const LevelScan::Player& player = scan.PlayerState();
  const std::size_t cell = static_cast<std::size_t>(i) * kLanes + lane;
  const common::Vec3 point{GroundMap::LaneX(lane), _height[cell] + player.groundDistance,
                           _ground->RowZ(_firstRow + i)};
  const double perNode = player.nodeDistance / std::max(player.forwardSpeed, 0.1f);
  const int nodes = std::min(player.nodes, kNodesChecked);
  for (int k = 0; k < nodes; ++k) {
    // Node k comes to the same spot k node spacings later: 0.4 apart at speed 8, node 10 passes
    // 0.5 seconds after the head.
    const double at = time + perNode * k;
    for (const ObstacleTrack* track : _moving) {
      if (!track->Touches(point, player.radius + _clearance + (k == 0 ? 0.1f : 0.0f), at)) continue;
      if (k <= player.minNodes + 1) return kDeath;
      // A cut loses node k and those behind it, so the first cut found settles the cost: 30 nodes
      // cut at 20 cost 10 * 0.5 + 2 = 7.
      return static_cast<float>(player.nodes - k) * kNodeValue + 2.0f;
    }
  }
  return 0.0f;
}

float RoutePlanner::EnemyCost(const LevelScan& scan, int i, int lane, double time) const {
  const float z = _ground->RowZ(_firstRow + i);
  const float x = GroundMap::LaneX(lane);
  const float ahead = static_cast<float>(time - scan.Now());
  float cost = 0.0f;
  for (const LevelScan::Enemy& enemy : scan.Enemies()) {
    if (!enemy.seen) continue;
    // Enemies are taken to keep their present forward speed and x; one moving backwards is treated
    // as standing.
    const float moved = std::max(enemy.speedZ, 0.0f) * ahead;
    const float tailZ = enemy.tail.z + moved;
    if (enemy.tooBig) {
      // Its body within the sensor's reach ahead of the head starts a swallow that kills.
      const float reach = kSwallowReach + _clearance;
      if (z > tailZ - 1.0f && z < enemy.headZ + moved + 0.5f && x > enemy.minX - reach && x < enemy.maxX + reach)
        return kDeath;
      continue;
    }
    // A small one is swallowed when the head comes up right behind its tail.
    if (z >= tailZ - 0.75f && z < tailZ - 0.25f && std::abs(x - enemy.tail.x) < 0.25f)
      cost -= enemy.rewardNodes * kNodeValue + 1.0f;
  }
  return cost;
}

float RoutePlanner::StandingCost(const LevelScan& scan, float seconds) const {
  const LevelScan::Player& player = scan.PlayerState();
  const int nodes = std::min(static_cast<int>(player.body.size()), kNodesChecked);
  float cost = 0.0f;
  for (int k = 0; k < nodes; ++k) {
    // Tries the whole wait in steps of 1/30 second; a node is charged once, at its first cut.
    for (double t = 0.0; t <= seconds + 1e-6; t += 1.0 / 30.0) {
      bool cut = false;
      for (const ObstacleTrack* track : _moving)
        cut = cut || track->Touches(player.body[k], player.radius + _clearance, scan.Now() + t);
      if (!cut) continue;
      if (k <= player.minNodes + 1) return kDeath;
      cost += static_cast<float>(player.nodes - k) * kNodeValue;
      break;
    }
  }
  return cost;
}

// Fills `_best` with the cheapest total to each cell and `_from` with the lane it came from, then
// walks back from the cheapest cell of the last row. The cost returned covers only the way itself;
// Plan adds StandingCost and the price of waiting.
float RoutePlanner::Solve(const LevelScan& scan, float wait, int maxLaneStep, Route& route) {
  const LevelScan::Player& player = scan.PlayerState();
  GroundMap& ground = *_ground;
  const std::size_t cells = static_cast<std::size_t>(Route::kRows) * kLanes;
  _best.assign(cells, kDeath * 4.0f);
  _from.assign(cells, -1);
  const float speed = std::max(player.forwardSpeed, 0.1f);
  const int headLane = ground.NearestLane(_headX);
  const bool headInAir = _inAir[static_cast<std::size_t>(headLane)] != 0;

  for (int i = 0; i < Route::kRows; ++i) {
    const double time = scan.Now() + wait + (ground.RowZ(_firstRow + i) - _headZ) / speed;
    for (int lane = 0; lane < kLanes; ++lane) {
      const std::size_t cell = static_cast<std::size_t>(i) * kLanes + lane;
      float cost = _fixed[cell];
      if (!IsDeadly(cost) && _rowHasMoving[i]) cost += MovingCost(scan, i, lane, time);
      if (!IsDeadly(cost) && !scan.Enemies().empty()) cost += EnemyCost(scan, i, lane, time);
      // Capped so that each deadly cell weighs the same, which makes a way through one such cell
      // cheaper than a way through two.
      cost = std::min(cost, kDeath);
      if (i == 0) {
        const float sideways = std::abs(GroundMap::LaneX(lane) - _headX);
        if (sideways > GroundMap::kLaneStep * (static_cast<float>(maxLaneStep) + 0.5f)) continue;
        if (headInAir && lane != headLane) continue;
        _best[cell] = cost + sideways / GroundMap::kLaneStep * kSidewaysCostPerLane;
        continue;
      }
      const bool inAir = _inAir[cell] != 0;
      for (int step = -maxLaneStep; step <= maxLaneStep; ++step) {
        const int previous = lane + step;
        if (previous < 0 || previous >= kLanes) continue;
        // For a negative step the unsigned sum wraps around and still lands on the right cell of
        // the row before.
        const std::size_t before = cell - kLanes + static_cast<std::size_t>(step);
        if ((inAir || _inAir[before]) && step != 0) continue;  // no steering in the air
        const float total = _best[before] + cost + std::abs(static_cast<float>(step)) * kSidewaysCostPerLane;
        if (total < _best[cell]) {
          _best[cell] = total;
          _from[cell] = static_cast<std::int16_t>(previous);
        }
      }
    }
  }

  const std::size_t last = static_cast<std::size_t>(Route::kRows - 1) * kLanes;
  int lane = static_cast<int>(std::min_element(_best.begin() + last, _best.end()) - (_best.begin() + last));
  route.cost = _best[last + lane];
  route.wait = wait;
  route.plannedAt = scan.Now();
  route.headX = _headX;
  route.headZ = _headZ;
  route.firstRowZ = ground.RowZ(_firstRow);
  route.rowStep = GroundMap::kRowStep;
  route.rows = Route::kRows;
  for (int i = Route::kRows - 1; i >= 0; --i) {
    route.x[i] = GroundMap::LaneX(lane);
    // A cell without a predecessor holds -1; lane 0 stands in to keep the index valid, and a way
    // through such a cell is deadly anyway.
    if (i > 0) lane = std::max<int>(_from[static_cast<std::size_t>(i) * kLanes + lane], 0);
  }
  route.safe = !IsDeadly(route.cost);
  return route.cost;
}

}  // namespace app::autopilot
