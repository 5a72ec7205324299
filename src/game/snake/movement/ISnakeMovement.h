#pragma once

#include "common/Vec3.h"
#include "game/configs/MovementConfig.h"

namespace game::snake::movement {

// A strategy that decides where a snake's head goes in one step. The caller writes the
// head's world position to Position immediately before every GetMovementVector; a strategy
// reads the head only from there.
class ISnakeMovement {
 public:
  virtual ~ISnakeMovement() = default;

  virtual const configs::MovementConfig& Config() const = 0;
  virtual void SetConfig(const configs::MovementConfig& config) = 0;

  // The head's world position at the start of the current step.
  virtual common::Vec3 Position() const = 0;
  virtual void SetPosition(const common::Vec3& position) = 0;

  // Writes this step's displacement of the head (world units) to `movement`.
  // `timeStep` is the step's duration in seconds.
  virtual void GetMovementVector(float timeStep, const common::Vec3& input, common::Vec3& movement) = 0;

  // Releases the strategy when it is replaced.
  virtual void Dispose() = 0;
};

}  // namespace game::snake::movement
