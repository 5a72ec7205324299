#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/configs/MovementConfig.h"
#include "game/configs/SnakeConfig.h"

namespace game::snake::control {

class SnakeController;

// Marks a snake as an enemy that crawls along its own path: it hands the enemy's controller
// the enemy's own shape and movement records on creation and initialises the controller on
// its first frame, so the enemy's first per-frame step already has a body.
class SnakeEnemy : public engine::core::Component {
 public:
  SnakeEnemy() = default;

  // Editor-set fields: "_snakeController", "_snakeConfig" and "_moveConfig" (records written
  // inline), "isTooBig".
  static void DescribeFields(engine::assets::FieldList<SnakeEnemy>& fields);

  // Swallowing a too-big enemy is never finished: it kills the snake that tries.
  bool IsTooBig() const { return isTooBig; }

  // Editor-set.
  engine::core::Handle<SnakeController> _snakeController;
  configs::SnakeConfig _snakeConfig;
  configs::MovementConfig _moveConfig;
  bool isTooBig = false;

 protected:
  // Runs before the controller's Init, which is not called on the enemy's creation.
  void OnCreated() override;
  void OnFirstFrame() override;
};

}  // namespace game::snake::control
