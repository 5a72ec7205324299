/*
 * Prepares an enemy's controller in two steps: OnCreated swaps in the enemy's own records, then
 * OnFirstFrame calls Init, which sets up the body from them, so the override has to come first.
 */
#include "game/snake/control/SnakeEnemy.h"

#include "engine/assets/Reflection.h"
#include "game/snake/control/SnakeController.h"

namespace game::snake::control {

void SnakeEnemy::DescribeFields(engine::assets::FieldList<SnakeEnemy>& fields) {
  fields.Field("_snakeController", &SnakeEnemy::_snakeController)
      .Field("_snakeConfig", &SnakeEnemy::_snakeConfig)
      .Field("_moveConfig", &SnakeEnemy::_moveConfig)
      .Field("isTooBig", &SnakeEnemy::isTooBig);
}

void SnakeEnemy::OnCreated() { _snakeController->OverrideConfigs(_snakeConfig, _moveConfig); }

void SnakeEnemy::OnFirstFrame() { _snakeController->Init(); }

}  // namespace game::snake::control
