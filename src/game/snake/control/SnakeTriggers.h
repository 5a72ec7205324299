#pragma once

#include <memory>
#include <vector>

#include "common/Event.h"
#include "common/ISnakeTrigger.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/snake/control/ISnakeBehaviour.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace game::snake::control {

class EatEnemySnakeBehaviour;
class EnemySnakeTrigger;
class SnakeController;
class SnakeFoodTrigger;
class SnakeRotationTrigger;

// The sensors around a snake's head, seen from the snake controller: it feeds them the head's
// position and running direction every frame and relays what they find as its own events.
//
// Initialize wires the sensors once, before the first UpdatePosition (the player's controller
// calls it on creation, an enemy's on its first frame).
class SnakeTriggers : public engine::core::Component {
 public:
  SnakeTriggers() = default;

  // Editor-set fields: "_rotationTrigger" and "_snakeFoodTrigger" (both required),
  // "_enemySnakeTrigger" (may be left out: such a snake never swallows others).
  static void DescribeFields(engine::assets::FieldList<SnakeTriggers>& fields);

  // Lists the sensors that receive the head's placement (rotation, mouth, then the enemy
  // sensor when there is one) and starts relaying their reports.
  void Initialize();
  // Writes the position to every listed sensor, in list order.
  void UpdatePosition(const common::Vec3& position);
  // Writes the running direction to every listed sensor, in list order.
  void UpdateDirection(const common::Vec3& direction);

  // A rotation element offered the ride around it.
  common::Event<std::shared_ptr<movement::ISnakeMovement>> OnTriggered;
  // A new behaviour takes over the snake.
  common::Event<std::shared_ptr<ISnakeBehaviour>> OnBehaviourChanged;
  // Whether food is just ahead of the mouth; relayed every frame.
  common::Event<bool> OnFoodInsideArea;

  // Editor-set.
  engine::core::Handle<SnakeRotationTrigger> _rotationTrigger;
  engine::core::Handle<SnakeFoodTrigger> _snakeFoodTrigger;
  engine::core::Handle<EnemySnakeTrigger> _enemySnakeTrigger;

 protected:
  // The sensors may outlive the hub; they must not call it once it is gone.
  void OnRemoved() override;

 private:
  void OnRotationTriggered_Handler(std::shared_ptr<movement::ISnakeMovement> movement);
  void OnFoodInsideArea_Handler(bool isFoodInside);
  // Offers the swallowing of the reported snake as a new behaviour.
  void OnEnemySnakeTriggered_Handler(SnakeController& snakeController);

  std::vector<engine::core::Handle<common::ISnakeTrigger>> _updateableTriggers;
  // Offered for every swallow the enemy sensor reports (made with the sensors).
  std::shared_ptr<EatEnemySnakeBehaviour> _eatEnemySnakeBehaviour;
};

}  // namespace game::snake::control
