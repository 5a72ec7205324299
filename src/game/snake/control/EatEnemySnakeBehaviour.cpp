#include "game/snake/control/EatEnemySnakeBehaviour.h"

#include <functional>
#include <memory>
#include <vector>

#include "common/NullReferenceError.h"
#include "engine/core/World.h"
#include "game/level/IScaleTrigger.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeEnemy.h"
#include "game/snake/model/SwallowScaleEffect.h"

namespace game::snake::control {

using engine::core::Handle;
using engine::core::SceneObject;

EatEnemySnakeBehaviour::EatEnemySnakeBehaviour(SnakeController& enemySnakeController)
    : _enemyController(&enemySnakeController) {}

void EatEnemySnakeBehaviour::Initialize(SnakeController& playerController) { _playerController = &playerController; }

void EatEnemySnakeBehaviour::Behave() {
  SnakeController& player = *_playerController;
  SnakeController& enemy = *_enemyController;
  const SnakeEnemy* marker = enemy.Object().GetComponent<SnakeEnemy>();
  if (marker == nullptr) {
    throw common::NullReferenceError("The swallowed snake \"" + enemy.Object().Name() + "\" has no SnakeEnemy.");
  }
  const int enemyNodes = static_cast<int>(enemy.Model()->Nodes().size());
  int lastNode = 0;
  std::function<void()> finish;
  if (marker->IsTooBig()) {
    lastNode = enemyNodes - static_cast<int>(player.Model()->Nodes().size());
    finish = [player = _playerController, enemy = _enemyController] { LosingFinish(player, enemy); };
  } else {
    HandOverRewards(player, enemy);
    finish = [player = _playerController, enemyObject = Handle<SceneObject>(&enemy.Object())] {
      NormalFinish(player, enemyObject);
    };
  }
  player.Model()->AddNodesEffect(std::make_shared<model::SwallowScaleEffect>(
      enemy.MovementConfig().EffectSpeed(), enemy.SnakeConfig().SwallowEffectScale(),
      enemy.Model()->Length() / player.Model()->Length()));
  player.View()->OpenMouth();
  player.FollowEnemySnake(enemyNodes, enemy, lastNode, std::move(finish));
}

void EatEnemySnakeBehaviour::HandOverRewards(SnakeController& player, SnakeController& enemy) const {
  std::vector<level::IScaleTrigger*> rewards;
  enemy.Object().GetComponents(rewards);
  for (level::IScaleTrigger* reward : rewards) reward->Init(*player.Model(), *player.View());
  for (level::IScaleTrigger* reward : rewards) reward->ExecuteWithDelay(player.MovementConfig().SwallowSpeed());
}

void EatEnemySnakeBehaviour::NormalFinish(const Handle<SnakeController>& player,
                                          const Handle<SceneObject>& enemyObject) {
  if (SceneObject* enemy = enemyObject.Get()) enemy->GetWorld().Destroy(*enemy);
  if (SnakeController* eater = player.Get()) eater->View()->CloseMouth();
}

void EatEnemySnakeBehaviour::LosingFinish(const Handle<SnakeController>& player,
                                          const Handle<SnakeController>& enemy) {
  SnakeController* eater = player.Get();
  if (eater == nullptr) return;
  eater->Model()->StopEffects();
  if (SnakeController* meal = enemy.Get()) meal->DisableInput();
  eater->DisableInput();
  eater->SnakeDied();
}

}  // namespace game::snake::control
