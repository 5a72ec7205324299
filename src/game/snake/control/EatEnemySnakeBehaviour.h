#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/snake/control/ISnakeBehaviour.h"

namespace game::level {
class IScaleTrigger;
}

namespace game::snake::model {
class SwallowScaleEffect;
}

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
//
// A snake's sensor hub keeps one for every swallow it reports (Reset to each new enemy), so a
// swallow makes nothing: the rewards are listed in a kept list and the bulges are kept and
// started afresh once the eater's body has let them go.
class EatEnemySnakeBehaviour final : public ISnakeBehaviour {
 public:
  // With no enemy yet: Reset names it.
  EatEnemySnakeBehaviour();
  explicit EatEnemySnakeBehaviour(SnakeController& enemySnakeController);
  ~EatEnemySnakeBehaviour() override;

  // Takes up a new enemy to swallow, as a behaviour made for it would (Initialize follows).
  void Reset(SnakeController& enemySnakeController);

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
  void HandOverRewards(SnakeController& player, SnakeController& enemy);
  // A bulge started afresh: one the eater's body no longer holds, or a new one.
  std::shared_ptr<model::SwallowScaleEffect> TakeBulge(float speed, float scale, float snakeLength);

  engine::core::Handle<SnakeController> _playerController;
  engine::core::Handle<SnakeController> _enemyController;
  std::vector<level::IScaleTrigger*> _rewards;
  std::vector<std::shared_ptr<model::SwallowScaleEffect>> _bulges;
};

}  // namespace game::snake::control
