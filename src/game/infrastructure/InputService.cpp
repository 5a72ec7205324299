/*
 * Update samples the pointer into two x positions and a held flag, and InputVector derives the
 * steering from them on demand, so Init must set the width first.
 */
#include "game/infrastructure/InputService.h"

#include <utility>

namespace game::infrastructure {

InputService::InputService(std::unique_ptr<IPointerSource> pointer) : _pointer(std::move(pointer)) {}

void InputService::Init() { _screenWidth = _pointer->ScreenWidth(); }

void InputService::Update() {
  if (!_isActive) return;
  const PointerState pointer = _pointer->Pointer();
  if (pointer.wentDown) {
    _screenInput.x = pointer.x;
    _screenInput.z = 1.0f;
  }
  // On the press frame both positions end up equal, giving 0; moving from 400 to 450 on a
  // 1000-pixel screen gives 0.05.
  if (pointer.held && PressSeen()) {
    _oldXPosition = _screenInput.x;
    _screenInput.x = pointer.x;
  }
  if (pointer.wentUp) {
    _oldXPosition = 0.0f;
    _screenInput.x = 0.0f;
    _screenInput.z = 0.0f;
  }
}

void InputService::EnableInput(bool isActive) {
  _isActive = isActive;
  if (isActive) return;
  _screenInput = common::Vec3{};
  _oldXPosition = 0.0f;
}

common::Vec3 InputService::InputVector() const {
  return common::Vec3{(_screenInput.x - _oldXPosition) / _screenWidth, 0.0f, _screenInput.z};
}

}  // namespace game::infrastructure
