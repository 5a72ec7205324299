/*
 * Records pointer and key changes for one frame; BeginFrame has to run before the new frame's
 * writes, or the last frame's edges would be reported again.
 */
#include "engine/input/InputFrame.h"

namespace engine::input {

bool InputFrame::KeyWentDown(Key key) const {
  const auto index = static_cast<std::size_t>(key);
  // The range check comes first because test throws on an index past the bitset.
  return key != Key::None && index < kKeyCount && _keysDown.test(index);
}

void InputFrame::BeginFrame() {
  _wentDown = false;
  _wentUp = false;
  _keysDown.reset();
}

void InputFrame::PressPointer(common::Vec2 position) {
  _position = position;
  if (_held) return;
  _held = true;
  _wentDown = true;
}

void InputFrame::MovePointer(common::Vec2 position) { _position = position; }

void InputFrame::ReleasePointer(common::Vec2 position) {
  // Leaving before the position is stored keeps a stray release from moving the pointer.
  if (!_held) return;
  _position = position;
  _held = false;
  _wentUp = true;
}

void InputFrame::PressKey(Key key) {
  const auto index = static_cast<std::size_t>(key);
  if (key != Key::None && index < kKeyCount) _keysDown.set(index);
}

void InputFrame::SetScreenSize(float width, float height) {
  _screenWidth = width;
  _screenHeight = height;
}

}  // namespace engine::input
