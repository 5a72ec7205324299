#pragma once

#include <array>
#include <cstddef>
#include <memory>

#include "common/InlineFunction.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/snake/model/SnakeModel.h"

namespace game::snake::movement {
class EatEnemySnakeMovement;
}

namespace game::snake::control {

class SnakeController;

// The chase of a swallowed enemy's body, one bite at a time from its tail towards its head,
// kept by the eating snake for every chase it makes. Each bite is an EatEnemySnakeMovement
// installed as the eater's movement modifier; its completion comes back here, to the record
// of the chase: who is eaten, the enemy node that ends the bite, the node at or below which
// the chase stops, and the finishing action. When the head has passed the bite's node, the
// enemy is cut there and the next bite starts in the same step; when no further bite fits,
// the finishing action runs. Whatever clears the eater's modifier meanwhile (food, a rotation
// element) abandons the chase: no later bite starts and no finish runs.
//
// The chase bites the enemy's body model, which it shares: an enemy whose controller died
// (a body cut to its minimum length) is still bitten down to its last node, and only an
// enemy whose object has gone is finished at once. Bite indices always stay inside the
// enemy's node list: a bite counts from the enemy's current tail when something else has
// shortened it since the last bite, and the chase never bites below its head node (index 0).
//
// Nothing is made once the snake is built: the record is rewritten when a bite is installed,
// and the bites are two movements taken in turn, each started afresh. Two, because the bite
// that completes still ends its own step after the next one has been installed.
class EnemySnakeFollow {
 public:
  // The captures of a finishing action are kept inside it (two handles fit).
  using Finish = common::InlineFunction<void(), 64>;

  // Nodes a bite takes from an enemy of `nodeCount` nodes: the remainder modulo 5, or 5, so
  // the first bite leaves a multiple of 5.
  static int BiteStep(int nodeCount);

  explicit EnemySnakeFollow(SnakeController& eater);
  ~EnemySnakeFollow();
  EnemySnakeFollow(const EnemySnakeFollow&) = delete;
  EnemySnakeFollow& operator=(const EnemySnakeFollow&) = delete;

  // Starts the bite after `currentNode` on `enemySnake`, or runs `callback` when the next bite
  // would end at or below `lastNode`.
  void Follow(int currentNode, SnakeController& enemySnake, int lastNode, Finish callback);

  // The enemy node that ends the last bite installed.
  int CurrentNode() const { return _currentNode; }

 private:
  static constexpr int BITE_NODES = 5;

  // The enemy whose body is bitten: its model, and its object, without which the chase ends.
  struct Enemy {
    engine::core::Handle<engine::core::SceneObject> object;
    std::shared_ptr<model::SnakeModel> model;
  };

  void Continue(SnakeController& eater, int currentNode, const Enemy& enemy, int lastNode, Finish callback);
  void OnBiteComplete();

  engine::core::Handle<SnakeController> _eater;
  std::array<std::shared_ptr<movement::EatEnemySnakeMovement>, 2> _bites;
  std::size_t _nextBite = 0;
  Enemy _enemy;
  int _currentNode = 0;
  int _lastNode = 0;
  Finish _callback;
};

}  // namespace game::snake::control
