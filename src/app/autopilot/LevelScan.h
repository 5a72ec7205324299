#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/autopilot/GroundMap.h"
#include "app/autopilot/ObstacleTrack.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"

namespace engine::core {
class SceneObject;
class World;
}  // namespace engine::core
namespace engine::physics {
class BoxCollider;
}
namespace game::snake::control {
class SnakeController;
}

namespace app::autopilot {

// What the pilot sees of the level being played: the player's snake, the ground, the boxes
// that cut, the food, the gates with what they do, and the other snakes. It reads the game's
// objects and never changes them. A new level (a new player snake) is scanned afresh.
class LevelScan {
 public:
  struct Player {
    common::Vec3 head;
    int nodes = 0;
    float nodeDistance = 0.5f;
    int minNodes = 0;
    float widthMultiplier = 1.0f;
    float minWidth = 0.0f;
    float radius = 0.5f;  // half the body's width now
    float forwardSpeed = 8.0f;
    float gravity = 30.0f;
    float groundDistance = 0.5f;
    float roadWidth = 8.0f;
    bool carried = false;  // a ride or a swallow moves the head, not the finger
    std::vector<common::Vec3> body;  // node positions, head first
  };
  struct FoodItem {
    engine::core::Handle<engine::core::SceneObject> object;
    common::Vec3 position;
    float nodes = 0.0f;
  };
  struct Gate {
    engine::core::Handle<engine::physics::BoxCollider> collider;
    common::Vec3 centre;
    float halfWidth = 0.0f;
    float halfDepth = 0.0f;
    float width = 0.0f;  // added to the body's width multiplier
    int length = 0;      // nodes added (negative: removed)
    bool biggerHead = false;
  };
  struct Enemy {
    engine::core::Handle<game::snake::control::SnakeController> controller;
    bool tooBig = false;
    float rewardNodes = 0.0f;
    common::Vec3 tail;
    float headZ = 0.0f;
    float minX = 0.0f;
    float maxX = 0.0f;
    float speedZ = 0.0f;  // measured from how its tail moved
    bool seen = false;
  };

  // Finds the player; on a new level, gathers what the level holds. False while there is no
  // live player snake (between levels, on a result screen).
  bool Update(engine::core::World& world);

  const Player& PlayerState() const { return _player; }
  GroundMap& Ground() { return _ground; }
  const std::vector<ObstacleTrack>& Obstacles() const { return _obstacles; }
  const std::vector<FoodItem>& Food() const { return _food; }
  const std::vector<Gate>& Gates() const { return _gates; }
  const std::vector<Enemy>& Enemies() const { return _enemies; }
  double Now() const { return _now; }
  // The name of the cutting box nearest the head, for reports; empty when none is near.
  std::string ObstacleNear(const common::Vec3& point, float within) const;
  // True while the player is being carried into a too-big snake.
  bool SwallowingTooBig() const { return _swallowingTooBig; }

 private:
  game::snake::control::SnakeController* FindPlayer(engine::core::World& world);
  void ScanLevel(engine::core::World& world, game::snake::control::SnakeController& player);
  void ScanObstacles(engine::core::World& world);
  void ScanFoodAndGates(engine::core::World& world);
  void ScanEnemies(engine::core::World& world);
  void ReadPlayer(const game::snake::control::SnakeController& player);
  void ReadEnemies();

  engine::core::Handle<game::snake::control::SnakeController> _playerController;
  Player _player;
  GroundMap _ground;
  std::vector<ObstacleTrack> _obstacles;
  std::vector<FoodItem> _food;
  std::vector<Gate> _gates;
  std::vector<Enemy> _enemies;
  std::vector<game::snake::control::SnakeController*> _controllers;  // kept: looked for every frame between levels
  double _now = 0.0;
  double _lastEnemyRead = 0.0;
  bool _swallowingTooBig = false;
};

}  // namespace app::autopilot
