#pragma once

#include <memory>

#include "engine/core/WorldSystem.h"
#include "engine/input/IInputSource.h"
#include "engine/input/InputFrame.h"

namespace engine::core {
class World;
}

namespace engine::input {

// The world's input, read at the input stage of every frame from its source:
// world.System<InputSystem>().Current(). Without a source the pointer stays up, no key goes
// down, and the screen keeps its default size.
class InputSystem : public core::WorldSystem {
 public:
  explicit InputSystem(core::World& world) : _world(world) {}

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Input); }
  void RunStage(core::FrameStage stage) override;

  // Replaces the source; the new one is attached at once. Null leaves the input idle.
  void SetSource(std::shared_ptr<IInputSource> source);
  const std::shared_ptr<IInputSource>& Source() const { return _source; }

  const InputFrame& Current() const { return _frame; }

 private:
  core::World& _world;
  std::shared_ptr<IInputSource> _source;
  InputFrame _frame;
};

}  // namespace engine::input
