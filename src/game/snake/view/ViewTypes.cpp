/*
 * Registers the snake head's components under the names that data files use, so it must run before
 * such data is loaded.
 */
#include "game/snake/view/ViewTypes.h"

#include "engine/assets/Reflection.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeHeadAnimationEvents.h"

namespace game::snake::view {

void RegisterViewTypes(engine::assets::TypeRegistry& registry) {
  registry.AddComponent<SnakeHead>("SnakeHead");
  registry.AddComponent<SnakeHeadAnimationEvents>("SnakeHeadAnimationEvents");
}

}  // namespace game::snake::view
