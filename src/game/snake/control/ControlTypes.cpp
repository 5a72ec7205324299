/*
 * Registers nine component types, each under a string spelled like its C++ class. The string is
 * what data files refer to, and nothing ties it to the class name: renaming a class leaves
 * existing data valid, while changing the string breaks the data that uses it. The call belongs
 * before the loading of data that names these types.
 */
#include "game/snake/control/ControlTypes.h"

#include "common/ISnakeTrigger.h"
#include "engine/assets/Reflection.h"
#include "game/snake/control/EatSnakeTrigger.h"
#include "game/snake/control/EnemySnakeTrigger.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeController.h"
#include "game/snake/control/SnakeFoodTrigger.h"
#include "game/snake/control/SnakeEnemy.h"
#include "game/snake/control/SnakeRotationTrigger.h"
#include "game/snake/control/SnakeTriggers.h"

namespace game::snake::control {

void RegisterControlTypes(engine::assets::TypeRegistry& registry) {
  registry.AddComponent<common::ISnakeTrigger>("ISnakeTrigger");
  registry.AddComponent<SnakeTriggers>("SnakeTriggers");
  registry.AddComponent<SnakeRotationTrigger>("SnakeRotationTrigger");
  registry.AddComponent<SnakeFoodTrigger>("SnakeFoodTrigger");
  registry.AddComponent<EatSnakeTrigger>("EatSnakeTrigger");
  registry.AddComponent<Food>("Food");
  registry.AddComponent<EnemySnakeTrigger>("EnemySnakeTrigger");
  registry.AddComponent<SnakeEnemy>("SnakeEnemy");
  registry.AddComponent<SnakeController>("SnakeController");
}

}  // namespace game::snake::control
