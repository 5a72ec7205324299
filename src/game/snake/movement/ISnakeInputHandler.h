#pragma once

#include "common/Vec3.h"

namespace game::snake::movement {

// Turns a steering source into this frame's displacement of a snake's head.
class ISnakeInputHandler {
 public:
  virtual ~ISnakeInputHandler() = default;

  // Writes this frame's displacement; true when it is not zero.
  virtual bool HandleInput(common::Vec3& movement) = 0;
  // An inactive handler reports no movement at all, not even a fall.
  virtual void SetActive(bool isActive) = 0;
};

}  // namespace game::snake::movement
