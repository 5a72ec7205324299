/*
 * Each frame the head's position is turned into a steering input by the path, and the shared
 * movement turns that input into the displacement handed back.
 */
#include "game/snake/movement/EnemyInputHandler.h"

#include "engine/core/World.h"

namespace game::snake::movement {

EnemyInputHandler::EnemyInputHandler(std::shared_ptr<SnakeMovement> movement, engine::core::SceneObject& transform,
                                     PathCreatorHandler& pathCreator, const configs::MovementConfig& movementConfig)
    : _movement(std::move(movement)),
      _pathCreator(&pathCreator),
      _movementConfig(movementConfig),
      _playerTransform(&transform) {}

bool EnemyInputHandler::HandleInput(common::Vec3& movement) {
  if (!_isActive) {
    movement = common::Vec3::Zero();
    return false;
  }
  engine::core::SceneObject& head = *_playerTransform;
  const float deltaTime = head.GetWorld().DeltaTime();
  const common::Vec3 input =
      _pathCreator->GetInputVector(head.GetTransform().Position(), deltaTime, _movementConfig.RoadWidth());
  // Called for a zero input too, and the result is judged by the displacement, so a movement that
  // falls without input still counts.
  _movement->GetMovementVector(deltaTime, input, movement);
  return movement.SqrMagnitude() != 0.0f;
}

}  // namespace game::snake::movement
