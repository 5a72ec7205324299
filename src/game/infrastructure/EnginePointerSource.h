#pragma once

#include "game/infrastructure/IPointerSource.h"

namespace engine::input {
class InputSystem;
}

namespace game::infrastructure {

// The steering input's view of the world's input system: its primary pointer and screen width.
class EnginePointerSource : public IPointerSource {
 public:
  // The input system belongs to the world, which outlives the services of its scene.
  explicit EnginePointerSource(const engine::input::InputSystem& input) : _input(input) {}

  PointerState Pointer() const override;
  float ScreenWidth() const override;

 private:
  const engine::input::InputSystem& _input;
};

}  // namespace game::infrastructure
