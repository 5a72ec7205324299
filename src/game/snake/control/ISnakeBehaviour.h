#pragma once

namespace game::snake::control {

// A behaviour that takes over a snake for a while (swallowing an enemy), handed from the
// sensor hub to the snake controller. It carries no operations of its own: the controller
// recognises the kind it was given.
class ISnakeBehaviour {
 public:
  virtual ~ISnakeBehaviour() = default;
};

}  // namespace game::snake::control
