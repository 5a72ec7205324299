#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::animation {

// Makes "AnimationController" known to data files.
void RegisterAnimationTypes(assets::TypeRegistry& registry);

}  // namespace engine::animation
