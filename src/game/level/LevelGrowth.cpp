#include "game/level/LevelGrowth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/LayerType.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/model/SnakeModel.h"
#include "game/snake/view/SnakeView.h"

namespace game::level {

int LevelGrowth::NodesAddedAtMost(const engine::core::SceneObject& level, float nodesDistance) {
  // Items waiting switched off (a level's later stretches) are eaten later all the same.
  constexpr bool includeInactive = true;
  double nodes = 0.0;
  std::vector<snake::control::Food*> foods;
  level.GetComponentsInChildren(foods, includeInactive);
  if (nodesDistance > 0.0f) {
    for (const snake::control::Food* food : foods) {
      // As the snake counts a meal, in float; a length beyond any int is still a number here.
      const float meal = std::floor(food->LengthEffect() / nodesDistance);
      if (meal > 0.0f) nodes += meal;
    }
  }
  std::vector<BodyScaleTrigger*> triggers;
  level.GetComponentsInChildren(triggers, includeInactive);
  for (const BodyScaleTrigger* trigger : triggers) nodes += std::max(trigger->Settings().Length, 0);
  return static_cast<int>(std::min(nodes, static_cast<double>(kMostNodes)));
}

namespace {

// The colliders on obstacle objects below `object`, switched off ones included. The layer is
// asked first: finding colliders by class tests every component of the level.
std::size_t ObstacleColliders(const engine::core::SceneObject& object, std::vector<engine::physics::Collider*>& scratch) {
  std::size_t count = 0;
  if (object.Layer() == static_cast<int>(common::LayerType::Obstacles)) {
    scratch.clear();
    object.GetComponents(scratch);
    count = scratch.size();
  }
  for (const engine::core::SceneObject* child : object.Children()) count += ObstacleColliders(*child, scratch);
  return count;
}

}  // namespace

int LevelGrowth::CutsAtMost(const engine::core::SceneObject& level) {
  std::vector<engine::physics::Collider*> scratch;
  const std::size_t cuts = ObstacleColliders(level, scratch);
  return static_cast<int>(std::min<std::size_t>(cuts, kMostCuts));
}

void LevelGrowth::ReservePlayerBody(engine::core::SceneObject& level, float nodesDistance) {
  const int growth = NodesAddedAtMost(level, nodesDistance);
  const int cuts = CutsAtMost(level);
  std::vector<snake::control::SnakeController*> snakes;
  level.GetComponentsInChildren(snakes, true);
  for (snake::control::SnakeController* snake : snakes) {
    // Enemies follow their paths and grow only where a level puts food on one; room for
    // every item on each of them would cost a heavy level hundreds of idle parts.
    if (snake->Type() != common::SnakeType::Player) continue;
    const long long start = std::max(snake->SnakeConfig().InitNodesCount(), 0);
    const auto nodes = static_cast<std::size_t>(std::min<long long>(start + growth, kMostNodes));
    if (snake::model::SnakeModel* model = snake->Model()) model->ReserveNodes(nodes);
    if (snake::view::SnakeView* view = snake->View()) view->ReserveCuts(static_cast<std::size_t>(cuts), nodes);
  }
}

}  // namespace game::level
