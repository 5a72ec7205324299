#pragma once

#include <memory>

#include "engine/core/FrameClock.h"
#include "game/infrastructure/InputService.h"
#include "game/snake/movement/ISnakeInputHandler.h"
#include "game/snake/movement/SnakeMovement.h"

namespace game::snake::movement {

// Steers the player's snake by the drag input of the input service. The input service and
// the frame clock belong to the scene and outlive every snake in it.
class PlayerInputHandler final : public ISnakeInputHandler {
 public:
  PlayerInputHandler(std::shared_ptr<SnakeMovement> movement, const infrastructure::InputService& inputService,
                     const engine::core::FrameClock& clock);

  bool HandleInput(common::Vec3& movement) override;
  void SetActive(bool isActive) override { _isActive = isActive; }

 private:
  std::shared_ptr<SnakeMovement> _movement;
  const infrastructure::InputService& _inputService;
  const engine::core::FrameClock& _clock;
  bool _isActive = true;
};

}  // namespace game::snake::movement
