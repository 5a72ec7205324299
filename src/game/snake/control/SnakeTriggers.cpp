/*
 * Passes the head's position and direction down to the sensors and their reports up as this
 * component's own events. Initialize fills the sensor list and subscribes; before it runs, the
 * update calls loop over an empty list. Rotation and food reports go on unchanged, while a
 * reported enemy snake is first wrapped in a behaviour. OnRemoved undoes the subscriptions.
 */
#include "game/snake/control/SnakeTriggers.h"

#include "engine/assets/Reflection.h"
#include "game/snake/control/EatEnemySnakeBehaviour.h"
#include "game/snake/control/EnemySnakeTrigger.h"
#include "game/snake/control/SnakeFoodTrigger.h"
#include "game/snake/control/SnakeRotationTrigger.h"

namespace game::snake::control {

void SnakeTriggers::DescribeFields(engine::assets::FieldList<SnakeTriggers>& fields) {
  fields.Field("_rotationTrigger", &SnakeTriggers::_rotationTrigger)
      .Field("_snakeFoodTrigger", &SnakeTriggers::_snakeFoodTrigger)
      .Field("_enemySnakeTrigger", &SnakeTriggers::_enemySnakeTrigger);
}

void SnakeTriggers::Initialize() {
  _updateableTriggers = {_rotationTrigger, _snakeFoodTrigger};
  _rotationTrigger->OnTriggered.Subscribe<&SnakeTriggers::OnRotationTriggered_Handler>(this);
  _snakeFoodTrigger->OnFoodInsideArea.Subscribe<&SnakeTriggers::OnFoodInsideArea_Handler>(this);
  // Without an enemy sensor the list stays at two entries and no behaviour is made.
  if (EnemySnakeTrigger* enemy = _enemySnakeTrigger.Get()) {
    _updateableTriggers.push_back(_enemySnakeTrigger);
    _eatEnemySnakeBehaviour = std::make_shared<EatEnemySnakeBehaviour>();
    enemy->OnTriggered.Subscribe<&SnakeTriggers::OnEnemySnakeTriggered_Handler>(this);
  }
}

void SnakeTriggers::UpdatePosition(const common::Vec3& position) {
  for (const auto& trigger : _updateableTriggers) trigger->SetPosition(position);
}

void SnakeTriggers::UpdateDirection(const common::Vec3& direction) {
  for (const auto& trigger : _updateableTriggers) trigger->SetDirection(direction);
}

void SnakeTriggers::OnRotationTriggered_Handler(std::shared_ptr<movement::ISnakeMovement> movement) {
  OnTriggered.Raise(std::move(movement));
}

void SnakeTriggers::OnFoodInsideArea_Handler(bool isFoodInside) { OnFoodInsideArea.Raise(isFoodInside); }

void SnakeTriggers::OnEnemySnakeTriggered_Handler(SnakeController& snakeController) {
  // The kept behaviour is used again unless someone still holds it from an earlier swallow.
  if (_eatEnemySnakeBehaviour && _eatEnemySnakeBehaviour.use_count() == 1) {
    // A count of one means this component is the sole holder, so the reset cannot switch the
    // target under a subscriber still using the behaviour.
    _eatEnemySnakeBehaviour->Reset(snakeController);
  } else {
    _eatEnemySnakeBehaviour = std::make_shared<EatEnemySnakeBehaviour>(snakeController);
  }
  // A subscriber that keeps the pointer raises the count to two, so the next report makes a new
  // object.
  if (OnBehaviourChanged.SubscriberCount() > 0) OnBehaviourChanged.Raise(_eatEnemySnakeBehaviour);
}

void SnakeTriggers::OnRemoved() {
  // Each handle is looked up again because a sensor may be gone already, leaving nothing to
  // unsubscribe from.
  if (SnakeRotationTrigger* rotation = _rotationTrigger.Get())
    rotation->OnTriggered.Unsubscribe<&SnakeTriggers::OnRotationTriggered_Handler>(this);
  if (SnakeFoodTrigger* food = _snakeFoodTrigger.Get())
    food->OnFoodInsideArea.Unsubscribe<&SnakeTriggers::OnFoodInsideArea_Handler>(this);
  if (EnemySnakeTrigger* enemy = _enemySnakeTrigger.Get())
    enemy->OnTriggered.Unsubscribe<&SnakeTriggers::OnEnemySnakeTriggered_Handler>(this);
}

}  // namespace game::snake::control
