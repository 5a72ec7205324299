#pragma once

#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/configs/MovementConfig.h"
#include "game/snake/movement/ISnakeInputHandler.h"
#include "game/snake/movement/PathCreatorHandler.h"
#include "game/snake/movement/SnakeMovement.h"

namespace game::snake::movement {

// Steers an enemy snake along its path. `movementConfig` only scales the path's sideways
// offset (its RoadWidth); the snake's own movement record drives the movement itself.
class EnemyInputHandler final : public ISnakeInputHandler {
 public:
  // `transform` is the enemy snake's own object (its head).
  EnemyInputHandler(std::shared_ptr<SnakeMovement> movement, engine::core::SceneObject& transform,
                    PathCreatorHandler& pathCreator, const configs::MovementConfig& movementConfig);

  bool HandleInput(common::Vec3& movement) override;
  void SetActive(bool isActive) override { _isActive = isActive; }

 private:
  std::shared_ptr<SnakeMovement> _movement;
  engine::core::Handle<PathCreatorHandler> _pathCreator;
  configs::MovementConfig _movementConfig;
  engine::core::Handle<engine::core::SceneObject> _playerTransform;
  bool _isActive = true;
};

}  // namespace game::snake::movement
