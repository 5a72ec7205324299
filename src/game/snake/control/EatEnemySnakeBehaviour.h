#pragma once

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/snake/control/ISnakeBehaviour.h"

namespace game::snake::control {

class SnakeController;

// Swallowing one enemy snake: hands the enemy's rewards to the eater (unless the enemy is too
// big), starts the swallow bulge along the eater's body, opens its mouth and starts the chase
// of the enemy's body, bite by bite from its tail (SnakeController::FollowEnemySnake).
//
// The chase ends with one of two finishes. Normal: the enemy's object goes with everything on
// it and the mouth closes. Too big: the chase stops once the next bite would bring the
// swallowed part to the eater's own node count; the bulges freeze, both snakes stop taking
// input and the eater dies, its mouth left open.
class EatEnemySnakeBehaviour final : public ISnakeBehaviour {
 public:
  explicit EatEnemySnakeBehaviour(SnakeController& enemySnakeController);

  // The snake that eats.
  void Initialize(SnakeController& playerController);
  // Starts the eating; Initialize comes first. The enemy's object must carry a SnakeEnemy
  // (common::NullReferenceError otherwise, before anything has changed).
  void Behave();

  SnakeController* EnemyController() const { return _enemyController.Get(); }

 private:
  static void NormalFinish(const engine::core::Handle<SnakeController>& player,
                           const engine::core::Handle<engine::core::SceneObject>& enemyObject);
  static void LosingFinish(const engine::core::Handle<SnakeController>& player,
                           const engine::core::Handle<SnakeController>& enemy);
  void HandOverRewards(SnakeController& player, SnakeController& enemy) const;

  engine::core::Handle<SnakeController> _playerController;
  engine::core::Handle<SnakeController> _enemyController;
};

}  // namespace game::snake::control
