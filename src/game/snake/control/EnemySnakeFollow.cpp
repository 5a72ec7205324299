#include "game/snake/control/EnemySnakeFollow.h"

#include <algorithm>

#include "common/Event.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/movement/EatEnemySnakeMovement.h"

namespace game::snake::control {


int EnemySnakeFollow::BiteStep(int nodeCount) {
  const int remainder = nodeCount % BITE_NODES;
  return remainder != 0 ? remainder : BITE_NODES;
}

void EnemySnakeFollow::Follow(SnakeController& eater, int currentNode, SnakeController& enemySnake, int lastNode,
                              Finish callback) {
  Continue(eater, currentNode, Enemy{&enemySnake.Object(), enemySnake.SharedModel()}, lastNode, std::move(callback));
}

EnemySnakeFollow::EnemySnakeFollow(SnakeController& eater, Enemy enemy, int currentNode, int lastNode,
                                   Finish callback)
    : _eater(&eater), _enemy(std::move(enemy)), _currentNode(currentNode), _lastNode(lastNode),
      _callback(std::move(callback)) {}

void EnemySnakeFollow::Continue(SnakeController& eater, int currentNode, const Enemy& enemy, int lastNode,
                                Finish callback) {
  const bool present = enemy.object && enemy.model;
  const int nodeCount = present ? static_cast<int>(enemy.model->Nodes().size()) : 0;
  const int biteEnd = std::min(currentNode, nodeCount) - BiteStep(nodeCount);
  if (!present || biteEnd <= std::max(lastNode, 0)) {
    if (callback) callback();
    return;
  }
  auto bite = std::make_shared<movement::EatEnemySnakeMovement>();
  bite->SetConfig(eater.MovementConfig());
  bite->SetPosition(eater.GetTransform().Position());
  bite->SetTargetPosition(enemy.model->Nodes()[static_cast<std::size_t>(biteEnd)].Position);
  auto record = std::make_shared<EnemySnakeFollow>(eater, enemy, biteEnd, lastNode, std::move(callback));
  // The bite's movement owns the record; the record holds nothing back to the movement.
  bite->OnComplete.Subscribe(common::Event<>::Handler::FromCallable([record] { record->OnBiteComplete(); }));
  eater.Movement()->SetMovementModifier(std::move(bite));
}

void EnemySnakeFollow::OnBiteComplete() {
  SnakeController* eater = _eater.Get();
  if (eater == nullptr) return;
  // Taken out before removing the modifier drops the movement that owns this record; moved,
  // not copied, as this record is not used again.
  Finish callback = std::move(_callback);
  const Enemy enemy = _enemy;
  const int currentNode = _currentNode;
  const int lastNode = _lastNode;
  eater->Movement()->RemoveMovementModifier();
  if (enemy.object) {
    const int nodeCount = static_cast<int>(enemy.model->Nodes().size());
    enemy.model->StartSlicing(std::min(currentNode, nodeCount));
  }
  Continue(*eater, currentNode, enemy, lastNode, std::move(callback));
}

}  // namespace game::snake::control
