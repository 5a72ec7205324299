#pragma once

#include <vector>

#include "common/Vec2.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"

namespace engine::core {
class World;
}

namespace engine::input {
class InputSystem;
}

namespace engine::ui {

class Button;

// Turns the pointer into button clicks, at the input stage right after the input system: a
// button is clicked when the pointer goes down and comes up again over it. Where buttons
// overlap, the one created last (drawn on top) takes the click. Made by the application
// (world.System<ButtonPointerSystem>()) in worlds that show buttons.
class ButtonPointerSystem : public core::WorldSystem {
 public:
  explicit ButtonPointerSystem(core::World& world);

  std::uint32_t Stages() const override { return core::StageBit(core::FrameStage::Input); }
  void RunStage(core::FrameStage stage) override;

 private:
  Button* ButtonAt(common::Vec2 pixels);

  core::World& _world;
  input::InputSystem& _input;
  core::Handle<Button> _pressed;
  std::vector<Button*> _scratch;  // reused, so frames with pointer edges allocate nothing
};

}  // namespace engine::ui
