/*
 * Starts the swallowing of an enemy snake by the player. The constructor or Reset names the enemy,
 * Initialize the player, and then Behave, which needs both, decides whether the enemy is too big,
 * sends a bulge along the player's body and passes the rest to FollowEnemySnake with a finish to
 * call. The finishes are static and hold handles instead of this object, so they can cope with a
 * snake that has gone in the meantime.
 */
#include "game/snake/control/EatEnemySnakeBehaviour.h"

#include <memory>
#include <vector>

#include "common/NullReferenceError.h"
#include "engine/core/World.h"
#include "game/level/IScaleTrigger.h"
#include "game/snake/control/EnemySnakeFollow.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeEnemy.h"
#include "game/snake/model/SwallowScaleEffect.h"

namespace game::snake::control {

using engine::core::Handle;
using engine::core::SceneObject;

namespace {
// Swallows whose bulges may travel along one body at once before another is made, and enemy
// components looked through for rewards before the list grows.
constexpr std::size_t kKeptBulges = 4;
constexpr std::size_t kRewardRoom = 16;
}  // namespace

EatEnemySnakeBehaviour::EatEnemySnakeBehaviour() {
  _rewards.reserve(kRewardRoom);
  _bulges.reserve(kKeptBulges);
  // Placeholders with zero values; TakeBulge overwrites one before it is used.
  for (std::size_t i = 0; i < kKeptBulges; ++i) _bulges.push_back(std::make_shared<model::SwallowScaleEffect>(0.0f, 0.0f, 0.0f));
}

EatEnemySnakeBehaviour::EatEnemySnakeBehaviour(SnakeController& enemySnakeController) : EatEnemySnakeBehaviour() {
  _enemyController = &enemySnakeController;
}

EatEnemySnakeBehaviour::~EatEnemySnakeBehaviour() = default;

void EatEnemySnakeBehaviour::Reset(SnakeController& enemySnakeController) {
  // Initialize has to be called again before the next Behave.
  _playerController = nullptr;
  _enemyController = &enemySnakeController;
}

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
  EnemySnakeFollow::Finish finish;
  if (marker->IsTooBig()) {
    // An enemy of 30 nodes and a player of 20 give 10; an enemy that fits keeps 0. Rewards are
    // handed over only in the other branch.
    lastNode = enemyNodes - static_cast<int>(player.Model()->Nodes().size());
    finish = [player = _playerController, enemy = _enemyController] { LosingFinish(player, enemy); };
  } else {
    HandOverRewards(player, enemy);
    // Holds the enemy's object, which is to be destroyed, where the losing finish holds its
    // controller to switch off the input.
    finish = [player = _playerController, enemyObject = Handle<SceneObject>(&enemy.Object())] {
      NormalFinish(player, enemyObject);
    };
  }
  // The last argument is the enemy's length as a share of the player's: 6 against 12 gives 0.5.
  player.Model()->AddNodesEffect(TakeBulge(enemy.MovementConfig().EffectSpeed(), enemy.SnakeConfig().SwallowEffectScale(),
                                           enemy.Model()->Length() / player.Model()->Length()));
  player.View()->OpenMouth();
  player.FollowEnemySnake(enemyNodes, enemy, lastNode, std::move(finish));
}

void EatEnemySnakeBehaviour::HandOverRewards(SnakeController& player, SnakeController& enemy) {
  _rewards.clear();
  enemy.Object().GetComponents(_rewards);
  // Two passes, so that each reward is set up before the first one is started.
  for (level::IScaleTrigger* reward : _rewards) reward->Init(*player.Model(), *player.View());
  for (level::IScaleTrigger* reward : _rewards) reward->ExecuteWithDelay(player.MovementConfig().SwallowSpeed());
}

std::shared_ptr<model::SwallowScaleEffect> EatEnemySnakeBehaviour::TakeBulge(float speed, float scale,
                                                                          float snakeLength) {
  for (const auto& bulge : _bulges) {
    // A count of one means that only this list still holds the bulge. Overwriting one with other
    // owners would change a bulge still in use.
    if (bulge.use_count() == 1) {
      *bulge = model::SwallowScaleEffect(speed, scale, snakeLength);
      return bulge;
    }
  }
  // With all bulges taken the list grows, and the new one is kept for reuse.
  return _bulges.emplace_back(std::make_shared<model::SwallowScaleEffect>(speed, scale, snakeLength));
}

void EatEnemySnakeBehaviour::NormalFinish(const Handle<SnakeController>& player,
                                          const Handle<SceneObject>& enemyObject) {
  // The enemy may be gone already; the mouth closes either way.
  if (SceneObject* enemy = enemyObject.Get()) enemy->GetWorld().Destroy(*enemy);
  if (SnakeController* eater = player.Get()) eater->View()->CloseMouth();
}

void EatEnemySnakeBehaviour::LosingFinish(const Handle<SnakeController>& player,
                                          const Handle<SnakeController>& enemy) {
  SnakeController* eater = player.Get();
  if (eater == nullptr) return;
  // Effects and both snakes' input are stopped before the death is announced. Without a player
  // none of this happens.
  eater->Model()->StopEffects();
  if (SnakeController* meal = enemy.Get()) meal->DisableInput();
  eater->DisableInput();
  eater->SnakeDied();
}

}  // namespace game::snake::control
