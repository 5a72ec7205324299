#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::snake::view {

// Makes the head components known to data files: "SnakeHead", "SnakeHeadAnimationEvents".
void RegisterViewTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::snake::view
