/*
 * Keeps handles to the registered controllers and advances those switched on by the world's frame
 * time, in registration order. Handles whose controller is gone are skipped during the pass and
 * erased after it.
 */
#include "engine/animation/AnimationSystem.h"

#include <algorithm>

#include "engine/animation/AnimationController.h"
#include "engine/core/World.h"

namespace engine::animation {

AnimationSystem::AnimationSystem(core::World& world) : _world(world) {}

void AnimationSystem::Register(AnimationController& controller) { _controllers.emplace_back(&controller); }

// Counts live handles only, so it can be lower than the list size until the next pass.
std::size_t AnimationSystem::ControllerCount() const {
  return static_cast<std::size_t>(std::count_if(_controllers.begin(), _controllers.end(),
                                                [](const auto& handle) { return handle.IsAlive(); }));
}

void AnimationSystem::RunStage(core::FrameStage) {
  const float deltaTime = _world.DeltaTime();
  // Index loop: an event may create controllers, which start next frame.
  const std::size_t count = _controllers.size();
  bool anyGone = false;
  for (std::size_t i = 0; i < count; ++i) {
    AnimationController* controller = _controllers[i].Get();
    if (controller == nullptr) {
      anyGone = true;
      continue;
    }
    if (!controller->IsSwitchedOn()) continue;
    core::World::Guarded(*controller, "Animation update", [&] { controller->Advance(deltaTime); });
  }
  // Erasing waits for the loop to end, since removing entries earlier would shift the indices
  // still to visit.
  if (anyGone) std::erase_if(_controllers, [](const auto& handle) { return !handle.IsAlive(); });
}

}  // namespace engine::animation
