/*
 * Answers each call from the input system's current frame, passing on the pointer's press flags
 * and horizontal position, and stores no copy.
 */
#include "game/infrastructure/EnginePointerSource.h"

#include "engine/input/InputSystem.h"

namespace game::infrastructure {

PointerState EnginePointerSource::Pointer() const {
  const engine::input::InputFrame& frame = _input.Current();
  return PointerState{frame.PointerWentDown(), frame.PointerHeld(), frame.PointerWentUp(), frame.PointerPosition().x};
}

float EnginePointerSource::ScreenWidth() const { return _input.Current().ScreenWidth(); }

}  // namespace game::infrastructure
