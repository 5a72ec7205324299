/*
 * Gathers the player, ground, obstacles, food, gates and enemies into plain data for the pilot.
 * Update runs once per frame: it finds the player and, when that is not the one it already holds,
 * rebuilds the lists of what the level contains. It then refreshes only what moves, namely the
 * player, the obstacle tracks and the enemies. Food and gate positions are therefore those of the
 * level scan. World time read at the start of Update is shared by all these steps.
 */
#include "app/autopilot/LevelScan.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/HeadScaleTrigger.h"
#include "game/level/LevelController.h"
#include "game/level/ObstacleMoveController.h"
#include "game/level/ObstacleRotationController.h"
#include "game/level/RotationType.h"
#include "game/level/TriggersSequence.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeEnemy.h"
#include "game/snake/model/SnakeModel.h"
#include "game/snake/movement/EatEnemySnakeMovement.h"
#include "game/snake/movement/SnakeMovement.h"

namespace app::autopilot {

using game::snake::control::SnakeController;

namespace {

// The seconds after which a moving or turning part is back where it started, read from the
// animator that drives it; 0 when nothing drives it.
float PeriodOfMotion(const engine::core::SceneObject& object) {
  // The search starts at the object itself and climbs, since a box is often a child of the part
  // that is animated. The nearest animator wins, and a mover is preferred to a rotator on the same
  // object.
  for (const engine::core::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
    if (const auto* move = at->GetComponent<game::level::ObstacleMoveController>())
      return move->startDelay + move->moveDuration + move->endDelay + move->moveDuration;
    if (const auto* turn = at->GetComponent<game::level::ObstacleRotationController>()) {
      float period = turn->startPointDelay + turn->rotationDuration;
      // Only the Interval type adds a second turn and the pause before it: delays of 0.5 and 1
      // with a turn of 2 s give 0.5 + 2 + 1 + 2 = 5.5 s, while other types give 2.5 s.
      if (turn->rotationType == game::level::RotationType::Interval) period += turn->endPointDelay + turn->rotationDuration;
      return period;
    }
  }
  return 0.0f;
}

// The level piece an object belongs to: its ancestor placed directly in the level.
const engine::core::SceneObject& LevelPiece(const engine::core::SceneObject& object) {
  const engine::core::SceneObject* piece = &object;
  // When no ancestor has a LevelController, the loop ends with the ancestor just below the root,
  // or with the object itself if it has no parent.
  for (const engine::core::SceneObject* at = &object; at->Parent() != nullptr; at = at->Parent()) {
    piece = at;
    if (at->Parent()->GetComponent<game::level::LevelController>() != nullptr) return *at;
  }
  return *piece;
}

// Null means the object has no such trigger and counts as zero nodes.
float NodesOf(const game::level::BodyScaleTrigger* trigger) {
  return trigger != nullptr ? static_cast<float>(trigger->Settings().Length) : 0.0f;
}

}  // namespace

SnakeController* LevelScan::FindPlayer(engine::core::World& world) {
  // The cached player is kept until it is gone or being destroyed, which spares a search of the
  // world on each frame of play. Its model is not checked here, so Update checks it again.
  if (SnakeController* known = _playerController.Get(); known != nullptr && !known->IsBeingDestroyed()) return known;
  _controllers.clear();
  world.FindComponents(_controllers);
  for (SnakeController* controller : _controllers)
    if (controller->Type() == common::SnakeType::Player && controller->Model() != nullptr &&
        !controller->Model()->Nodes().empty())
      return controller;
  return nullptr;
}

bool LevelScan::Update(engine::core::World& world) {
  _now = world.Now();
  SnakeController* player = FindPlayer(world);
  if (player == nullptr || player->Model() == nullptr || player->Model()->Nodes().empty()) {
    // Forgetting the player makes the next live one count as new, so the level is scanned again
    // even if the same controller comes back.
    _playerController = nullptr;
    return false;
  }
  if (_playerController.Get() != player) ScanLevel(world, *player);
  ReadPlayer(*player);
  for (ObstacleTrack& track : _obstacles) track.Observe(_now);
  ReadEnemies();
  return true;
}

void LevelScan::ScanLevel(engine::core::World& world, SnakeController& player) {
  _playerController = &player;
  const common::Vec3 start = player.GetTransform().Position();
  // Uses the layers the snake's own movement casts against, so the map and the game agree on what
  // is ground. The Ground layer is the fallback when there is no movement.
  const common::LayerMask ground = player.Movement() != nullptr
                                       ? player.Movement()->CastMask()
                                       : common::MaskOf(common::LayerType::Ground);
  // Row 0 lies 4 units, or 8 rows, behind the player's position at the time of the scan.
  _ground.Reset(world.FindSystem<engine::physics::PhysicsWorld>(), ground, start.z - 4.0f);
  ScanObstacles(world);
  ScanFoodAndGates(world);
  ScanEnemies(world);
}

void LevelScan::ScanObstacles(engine::core::World& world) {
  _obstacles.clear();
  std::vector<engine::physics::BoxCollider*> boxes;
  world.FindComponents(boxes);
  for (engine::physics::BoxCollider* box : boxes) {
    const engine::core::SceneObject& object = box->Object();
    // The layer decides what counts as an obstacle; boxes on other layers, such as those of gates,
    // are passed over here.
    if (object.Layer() != static_cast<int>(common::LayerType::Obstacles)) continue;
    _obstacles.emplace_back(box, PeriodOfMotion(object), LevelPiece(object).Name());
  }
}

void LevelScan::ScanFoodAndGates(engine::core::World& world) {
  _food.clear();
  _gates.clear();
  // The lower bound keeps the division below finite. Food counts in whole nodes: a length effect
  // of 1.2 at a node distance of 0.5 is 2 nodes.
  const float nodeDistance = std::max(_player.nodeDistance, 0.01f);
  std::vector<game::snake::control::Food*> food;
  world.FindComponents(food);
  for (game::snake::control::Food* item : food)
    _food.push_back({&item->Object(), item->GetTransform().Position(), std::floor(item->LengthEffect() / nodeDistance)});

  std::vector<game::level::TriggersSequence*> sequences;
  world.FindComponents(sequences);
  for (game::level::TriggersSequence* sequence : sequences) {
    const engine::core::SceneObject& object = sequence->Object();
    auto* box = object.GetComponent<engine::physics::BoxCollider>();
    // A gate is described by its box, so a sequence without one is left out.
    if (box == nullptr) continue;
    const common::Vec3 scale = object.GetTransform().LossyScale();
    Gate gate;
    gate.collider = box;
    gate.centre = object.GetTransform().TransformPoint(box->Centre());
    // The box size is local, so the world scale is applied; abs keeps the extent positive under a
    // mirrored scale. Size 3 at scale -2 gives a half width of 3.
    gate.halfWidth = std::abs(box->Size().x * scale.x) * 0.5f;
    gate.halfDepth = std::abs(box->Size().z * scale.z) * 0.5f;
    // A gate without this trigger keeps the zero defaults, meaning no change to width or length.
    if (const auto* body = object.GetComponent<game::level::BodyScaleTrigger>()) {
      gate.width = body->Settings().Width;
      gate.length = body->Settings().Length;
    }
    gate.biggerHead = object.GetComponent<game::level::HeadScaleTrigger>() != nullptr;
    _gates.push_back(gate);
  }
}

void LevelScan::ScanEnemies(engine::core::World& world) {
  _enemies.clear();
  std::vector<game::snake::control::SnakeEnemy*> enemies;
  world.FindComponents(enemies);
  for (game::snake::control::SnakeEnemy* enemy : enemies) {
    auto* controller = enemy->Object().GetComponent<SnakeController>();
    if (controller == nullptr) continue;
    Enemy seen;
    seen.controller = controller;
    seen.tooBig = enemy->IsTooBig();
    seen.rewardNodes = NodesOf(enemy->Object().GetComponent<game::level::BodyScaleTrigger>());
    _enemies.push_back(seen);
  }
  // Starts the clock for ReadEnemies, which runs later in the same Update and so sees no elapsed
  // time on the first frame.
  _lastEnemyRead = _now;
}

void LevelScan::ReadPlayer(const SnakeController& player) {
  const game::snake::model::SnakeModel& model = *player.Model();
  _player.head = player.GetTransform().Position();
  _player.nodes = static_cast<int>(model.Nodes().size());
  _player.nodeDistance = player.SnakeConfig().NodesDistance();
  _player.minNodes = static_cast<int>(player.SnakeConfig().MinSnakeLength());
  _player.widthMultiplier = model.NodeScaleMultiplier();
  _player.minWidth = player.SnakeConfig().MinSnakeScale();
  // Half the diameter times the current scale: diameter 1 at multiplier 0.8 gives 0.4.
  _player.radius = 0.5f * player.SnakeConfig().Diameter() * model.NodeScaleMultiplier();
  _player.forwardSpeed = player.MovementConfig().ForwardSpeed();
  _player.gravity = player.MovementConfig().Gravity();
  _player.groundDistance = player.MovementConfig().GroundDistance();
  _player.roadWidth = player.MovementConfig().RoadWidth();
  const auto* movement = player.Movement();
  // A movement modifier is what marks the player as carried. The test below relies on this flag,
  // since it implies that movement is not null.
  _player.carried = movement != nullptr && movement->MovementModifier() != nullptr;
  const bool swallowing =
      _player.carried &&
      dynamic_cast<const game::snake::movement::EatEnemySnakeMovement*>(movement->MovementModifier().get()) != nullptr;
  _swallowingTooBig = false;
  _player.body.clear();
  for (const auto& node : model.Nodes()) _player.body.push_back(node.Position);
  if (!swallowing) return;
  // Enemy data here is from the previous frame, because Update reads enemies after the player. A
  // too-big snake matches when its tail is within 3 units along the road and the head is within
  // its width plus 1 unit on each side.
  for (const Enemy& enemy : _enemies)
    if (enemy.seen && enemy.tooBig && std::abs(enemy.tail.z - _player.head.z) < 3.0f &&
        _player.head.x > enemy.minX - 1.0f && _player.head.x < enemy.maxX + 1.0f)
      _swallowingTooBig = true;
}

void LevelScan::ReadEnemies() {
  const double elapsed = _now - _lastEnemyRead;
  _lastEnemyRead = _now;
  for (Enemy& enemy : _enemies) {
    const SnakeController* controller = enemy.controller.Get();
    if (controller == nullptr || controller->Model() == nullptr || controller->Model()->Nodes().empty()) {
      // After a gap the first new reading only stores the tail, so the distance covered while the
      // enemy was unseen does not enter its speed.
      enemy.seen = false;
      continue;
    }
    const auto& nodes = controller->Model()->Nodes();
    const common::Vec3 tail = nodes.back().Position;
    // Speed needs an earlier tail position and some elapsed time; the check also prevents a
    // division by zero when world time stands still.
    if (enemy.seen && elapsed > 1e-6) {
      const float measured = static_cast<float>((tail.z - enemy.tail.z) / elapsed);
      // Each frame closes a fifth of the gap to the measured speed: from 0 towards 5 it goes 1.0,
      // then 1.8.
      enemy.speedZ += (measured - enemy.speedZ) * 0.2f;  // smoothed: a glance is not a measurement
    }
    enemy.tail = tail;
    enemy.headZ = nodes.front().Position.z;
    // Both limits start at the tail, and the loop widens them to the whole body.
    enemy.minX = enemy.maxX = tail.x;
    for (const auto& node : nodes) {
      enemy.minX = std::min(enemy.minX, node.Position.x);
      enemy.maxX = std::max(enemy.maxX, node.Position.x);
    }
    enemy.seen = true;
  }
}

std::string LevelScan::ObstacleNear(const common::Vec3& point, float within) const {
  std::string nearest;
  // Starting from the limit makes it exclusive: a box exactly at that distance is not reported,
  // and the result stays empty when none is closer.
  float best = within;
  for (const ObstacleTrack& track : _obstacles) {
    if (track.IsGone()) continue;
    const float distance = track.Distance(point, _now);
    if (distance < best) {
      best = distance;
      nearest = track.Name();
    }
  }
  return nearest;
}

}  // namespace app::autopilot
