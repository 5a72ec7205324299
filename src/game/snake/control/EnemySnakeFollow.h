#pragma once

#include <functional>
#include <memory>

#include "engine/core/Handle.h"

namespace game::snake::control {

class SnakeController;

// The chase of a swallowed enemy's body, one bite at a time from its tail towards its head.
// Each bite is a fresh EatEnemySnakeMovement installed as the eater's movement modifier,
// holding through its completion handler the follow record of that bite: who eats, who is
// eaten, the enemy node that ends the bite, the node at or below which the chase stops, and
// the finishing action. When the head has passed the bite's node, the enemy is cut there and
// the next bite starts in the same step; when no further bite fits, the finishing action
// runs. Whatever clears the eater's modifier meanwhile (food, a rotation element) abandons
// the chase: no later bite starts and no finish runs.
//
// Bite indices always stay inside the enemy's node list: a bite counts from the enemy's
// current tail when something else has shortened it since the last bite, the chase never
// bites below the enemy's head node (index 0), and an enemy whose controller has gone is
// finished at once.
class EnemySnakeFollow {
 public:
  using Finish = std::function<void()>;

  // Nodes a bite takes from an enemy of `nodeCount` nodes: the remainder modulo 5, or 5, so
  // the first bite leaves a multiple of 5.
  static int BiteStep(int nodeCount);

  // Starts the bite after `currentNode` on `enemySnake`, or runs `callback` when the next bite
  // would end at or below `lastNode`.
  static void Follow(SnakeController& eater, int currentNode, SnakeController& enemySnake, int lastNode,
                     Finish callback);

  EnemySnakeFollow(SnakeController& eater, SnakeController& enemySnake, int currentNode, int lastNode,
                   Finish callback);

  int CurrentNode() const { return _currentNode; }

 private:
  static constexpr int BITE_NODES = 5;

  static void Continue(SnakeController& eater, int currentNode, const engine::core::Handle<SnakeController>& enemy,
                       int lastNode, Finish callback);
  void OnBiteComplete();

  engine::core::Handle<SnakeController> _eater;
  engine::core::Handle<SnakeController> _enemySnake;
  int _currentNode;
  int _lastNode;
  Finish _callback;
};

}  // namespace game::snake::control
