#include "game/snake/movement/EatEnemySnakeMovement.h"

namespace game::snake::movement {

using common::Vec3;

void EatEnemySnakeMovement::GetMovementVector(float timeStep, const Vec3& /*input*/, Vec3& movement) {
  // The head's mouth sits a little behind its node: measure from there.
  _position = _position - Vec3{0.0f, 0.0f, EAT_OFFSET};
  const float reach = _config.SwallowSpeed() * timeStep;
  if (_targetPosition.z - _position.z <= 0.0f) {
    if (OnComplete.SubscriberCount() > 0) OnComplete.Raise();
    movement = Vec3{_previousDirection.x * reach, 0.0f, _previousDirection.z * reach};
    return;
  }
  const Vec3 direction = common::Normalize(_targetPosition - _position);
  movement = Vec3{direction.x * reach, 0.0f, direction.z * reach};
  _previousDirection = direction;
}

}  // namespace game::snake::movement
