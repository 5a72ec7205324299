/*
 * Turns the input service's vector and the frame's delta time into a head displacement through the
 * shared SnakeMovement, and reports whether that displacement is non-zero.
 */
#include "game/snake/movement/PlayerInputHandler.h"

namespace game::snake::movement {

PlayerInputHandler::PlayerInputHandler(std::shared_ptr<SnakeMovement> movement,
                                       const infrastructure::InputService& inputService,
                                       const engine::core::FrameClock& clock)
    : _movement(std::move(movement)), _inputService(inputService), _clock(clock) {}

bool PlayerInputHandler::HandleInput(common::Vec3& movement) {
  // While inactive, nothing is asked of the movement, so an installed ride does not advance from
  // here either.
  if (!_isActive) {
    movement = common::Vec3::Zero();
    return false;
  }
  _movement->GetMovementVector(_clock.DeltaTime(), _inputService.InputVector(), movement);
  return movement.SqrMagnitude() != 0.0f;
}

}  // namespace game::snake::movement
