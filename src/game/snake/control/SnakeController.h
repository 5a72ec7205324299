#pragma once

#include <functional>
#include <memory>

#include "common/SnakeType.h"
#include "common/TriggerType.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/configs/MovementConfig.h"
#include "game/configs/SnakeConfig.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/snake/control/EnemySnakeFollow.h"
#include "game/snake/model/SnakeModel.h"
#include "game/snake/movement/ISnakeInputHandler.h"
#include "game/snake/movement/ISnakeMovement.h"
#include "game/snake/movement/SnakeMovement.h"
#include "game/snake/view/SnakeView.h"

namespace engine::physics {
class Collider;
}

namespace game::level {
class CollisionHandler;
}

namespace game::snake::movement {
class RotationMovement;
}

namespace game::snake::control {

class ISnakeBehaviour;
class SnakeTriggers;

// The component on the root of every snake. It owns the snake's body model, view, movement
// and input handler, wires them to the sensors around the head, to the collision relay and
// to the model's death notice, and each frame turns input into movement, advances the body,
// redraws it and tells the sensors where the head is. Contacts mean what the touched
// object's layer says: a gate, an obstacle that cuts the body, or food.
class SnakeController final : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<SnakeController>& fields);

  SnakeController();
  ~SnakeController() override;

  // Initialises the owned parts with the records in use: on creation for the player, from
  // its SnakeEnemy's first frame for an enemy.
  void Init();
  // Replaces the records in use (an enemy's own shape and movement); before Init.
  void OverrideConfigs(const configs::SnakeConfig& snakeConfig, const configs::MovementConfig& movementConfig);
  // From now on input moves the snake no more; the body, view and sensors keep running.
  void DisableInput();
  // Ends the level as lost for the player and removes this controller (end of frame).
  void SnakeDied();
  // Starts, on this (the eating) snake, the bite after `currentNode` on `enemySnake`, or runs
  // `callback` when the next bite would end at or below `lastNode`.
  void FollowEnemySnake(int currentNode, SnakeController& enemySnake, int lastNode, EnemySnakeFollow::Finish callback);

  model::SnakeModel* Model() const { return _model.get(); }
  // The body model, shared: a chase goes on biting it after this controller has gone.
  const std::shared_ptr<model::SnakeModel>& SharedModel() const { return _model; }
  view::SnakeView* View() const { return _view.get(); }
  const configs::MovementConfig& MovementConfig() const { return _movementConfig; }
  const configs::SnakeConfig& SnakeConfig() const { return _snakeConfig; }
  common::SnakeType Type() const { return _snakeType; }
  movement::SnakeMovement* Movement() const { return _movement.get(); }

  // Editor-set.
  engine::core::Handle<SnakeTriggers> _triggers;
  engine::core::Handle<level::CollisionHandler> _collisionHandler;
  std::shared_ptr<const infrastructure::GameConfig> _gameConfig;  // left out: the game's own
  common::SnakeType _snakeType = common::SnakeType::Player;
  bool _visualizeDeathByLength = false;

 protected:
  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFrame() override;

 private:
  // False when creation failed part-way (logged by the engine, e.g. a scene without the
  // game's services): the controller then stays inert instead of touching missing parts.
  bool IsBuilt() const { return _model && _view && _movement && _inputHandler; }
  void ApplyMovement(const common::Vec3& movement);
  void OnTriggered_Handler(std::shared_ptr<movement::ISnakeMovement> snakeMovement);
  void OnRideComplete_Handler();
  // Stops listening to the last ride (it may go on to another snake, or outlive this one).
  void ForgetRide();
  void OnBehaviourChanged_Handler(std::shared_ptr<ISnakeBehaviour> snakeBehaviour);
  void OnFoodInsideArea_Handler(bool isShouldOpenMouth);
  void OnCollisionEnter_Handler(engine::physics::Collider& other);
  void OnSnakeDeath_Handler(common::TriggerType triggerType);
  void HandleTrigger(engine::physics::Collider& other);
  void HandleObstacles(engine::physics::Collider& other);
  void HandleEat(engine::physics::Collider& other);

  std::unique_ptr<view::SnakeView> _view;
  std::shared_ptr<model::SnakeModel> _model;
  std::shared_ptr<movement::SnakeMovement> _movement;
  engine::core::Handle<infrastructure::ICoroutineRunnerService> _coroutineRunner;
  std::unique_ptr<movement::ISnakeInputHandler> _inputHandler;
  // This snake's chase of the enemies it swallows, made with the snake.
  std::unique_ptr<EnemySnakeFollow> _enemyFollow;
  // The last ride installed, whose completion this controller listens to.
  std::weak_ptr<movement::RotationMovement> _ride;
  configs::SnakeConfig _snakeConfig;
  configs::MovementConfig _movementConfig;
};

}  // namespace game::snake::control
