#include "game/snake/movement/EatEnemySnakeMovement.h"

namespace game::snake::movement {

using common::Vec3;

void EatEnemySnakeMovement::Restart(const configs::MovementConfig& config, const Vec3& position,
                                    const Vec3& targetPosition) {
  _previousDirection = Vec3::Zero();
  _config = config;
  _position = position;
  _targetPosition = targetPosition;
}

void EatEnemySnakeMovement::GetMovementVector(float timeStep, const Vec3& /*input*/, Vec3& movement) {
  // The head's mouth sits a little behind its node: measure from there.
  _position = _position - Vec3{0.0f, 0.0f, EAT_OFFSET};
  const float reach = _config.SwallowSpeed() * timeStep;
  if (_targetPosition.z - _position.z <= 0.0f) {
    if (OnComplete.SubscriberCount() > 0) OnComplete.Raise();
    movement = Vec3{_previousDirection.x * reach, 0.0f, _previousDirection.z * reach};
    return;
  }
  const Vec3 direction = ChaseDirection();
  movement = Vec3{direction.x * reach, 0.0f, direction.z * reach};
  _previousDirection = direction;
}

Vec3 EatEnemySnakeMovement::ChaseDirection() const {
  // Aimed in the ground plane: the head never moves vertically, so a target above or below
  // the mouth must not slow the approach, or a height difference larger than one step would
  // leave the head creeping towards the target without ever passing it.
  const Vec3 towards = _targetPosition - _position;
  const Vec3 direction = common::Normalize(Vec3{towards.x, 0.0f, towards.z});
  // A target a hair ahead of the mouth: straight on, so the next step passes it.
  return direction == Vec3::Zero() ? Vec3::Forward() : direction;
}

}  // namespace game::snake::movement
