/*
 * Cuts an enemy's body down step by step. Follow enters a loop in which Continue chooses the next
 * cut node and installs a movement on the eater, and that movement's completion cuts the model and
 * calls Continue again. The members _enemy, _currentNode, _lastNode and _callback carry the chase
 * from one call to the next, and the loop ends when Continue finds no further bite.
 */
#include "game/snake/control/EnemySnakeFollow.h"

#include <algorithm>
#include <utility>

#include "game/snake/control/SnakeController.h"
#include "game/snake/movement/EatEnemySnakeMovement.h"

namespace game::snake::control {

// A body of 23 nodes gives 3, which leaves 20; from there each step is 5.
int EnemySnakeFollow::BiteStep(int nodeCount) {
  const int remainder = nodeCount % BITE_NODES;
  return remainder != 0 ? remainder : BITE_NODES;
}

EnemySnakeFollow::EnemySnakeFollow(SnakeController& eater) : _eater(&eater) {
  for (auto& bite : _bites) {
    bite = std::make_shared<movement::EatEnemySnakeMovement>();
    bite->OnComplete.Subscribe<&EnemySnakeFollow::OnBiteComplete>(this);
  }
}

EnemySnakeFollow::~EnemySnakeFollow() {
  // The eater's movement may still hold a bite for a moment: it must not call back here.
  for (auto& bite : _bites) bite->OnComplete.Unsubscribe<&EnemySnakeFollow::OnBiteComplete>(this);
}

void EnemySnakeFollow::Follow(int currentNode, SnakeController& enemySnake, int lastNode, Finish callback) {
  SnakeController* eater = _eater.Get();
  if (eater == nullptr) return;
  Continue(*eater, currentNode, Enemy{&enemySnake.Object(), enemySnake.SharedModel()}, lastNode, std::move(callback));
}

void EnemySnakeFollow::Continue(SnakeController& eater, int currentNode, const Enemy& enemy, int lastNode,
                                Finish callback) {
  const bool present = enemy.object && enemy.model;
  const int nodeCount = present ? static_cast<int>(enemy.model->Nodes().size()) : 0;
  // Counting from the lower of the two keeps the index inside the list: with currentNode 20 but
  // only 12 nodes left, the bite ends at 12 - 2 = 10.
  const int biteEnd = std::min(currentNode, nodeCount) - BiteStep(nodeCount);
  // With 5 nodes left biteEnd is 0, which is refused even for a negative lastNode; an empty body
  // gives -5 and is refused as well.
  if (!present || biteEnd <= std::max(lastNode, 0)) {
    if (callback) callback();
    return;
  }
  const std::shared_ptr<movement::EatEnemySnakeMovement>& bite = _bites[_nextBite];
  _nextBite = (_nextBite + 1) % _bites.size();
  bite->Restart(eater.MovementConfig(), eater.GetTransform().Position(),
                enemy.model->Nodes()[static_cast<std::size_t>(biteEnd)].Position);
  _enemy = enemy;
  _currentNode = biteEnd;
  _lastNode = lastNode;
  _callback = std::move(callback);
  eater.Movement()->SetMovementModifier(bite);
}

void EnemySnakeFollow::OnBiteComplete() {
  SnakeController* eater = _eater.Get();
  if (eater == nullptr) return;
  // Taken out before the next bite rewrites the record; a chase that ends here lets go of the
  // enemy's body with this call, as it would without a kept record.
  Finish callback = std::move(_callback);
  const Enemy enemy = std::exchange(_enemy, Enemy{});
  const int currentNode = _currentNode;
  const int lastNode = _lastNode;
  // The finished bite comes off before Continue runs, because removing it later would take away
  // the bite that Continue has just installed.
  eater->Movement()->RemoveMovementModifier();
  if (enemy.object) {
    const int nodeCount = static_cast<int>(enemy.model->Nodes().size());
    enemy.model->StartSlicing(std::min(currentNode, nodeCount));
  }
  Continue(*eater, currentNode, enemy, lastNode, std::move(callback));
}

}  // namespace game::snake::control
