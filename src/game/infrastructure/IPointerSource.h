#pragma once

#include "game/infrastructure/PointerState.h"

namespace game::infrastructure {

// Where the steering input reads the pointer from: the engine's input system in the game, a
// scripted source in tests.
class IPointerSource {
 public:
  virtual ~IPointerSource() = default;
  virtual PointerState Pointer() const = 0;
  // The screen width in pixels.
  virtual float ScreenWidth() const = 0;
};

}  // namespace game::infrastructure
