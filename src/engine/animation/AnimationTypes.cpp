/*
 * Pairs the controller class with its data-file name in the type registry.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/AnimationController.h"
#include "engine/assets/Reflection.h"

namespace engine::animation {

void RegisterAnimationTypes(assets::TypeRegistry& registry) {
  registry.AddComponent<AnimationController>("AnimationController");
}

}  // namespace engine::animation
