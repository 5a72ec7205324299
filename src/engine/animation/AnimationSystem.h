#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace engine::core {
class World;
}

namespace engine::animation {

class AnimationController;

// Advances the world's animation controllers once per frame at FrameStage::Animation, in the
// order they were created. Controllers register themselves when created; destroyed ones drop
// out. Updating allocates nothing after warm-up.
class AnimationSystem final : public core::WorldSystem {
 public:
  explicit AnimationSystem(core::World& world);

  void Register(AnimationController& controller);
  std::size_t ControllerCount() const;

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Animation); }
  void RunStage(core::FrameStage stage) override;

 private:
  core::World& _world;
  std::vector<core::Handle<AnimationController>> _controllers;
};

}  // namespace engine::animation
