#pragma once

#include <bitset>

#include "common/Vec2.h"
#include "engine/input/Key.h"

namespace engine::input {

// The input of one frame: the primary pointer (mouse button or first touch), the screen size
// and the keys that went down. Sources write it through the Press/Move/Release/PressKey calls;
// everyone else reads it. Positions are in pixels from the top-left corner of the screen.
class InputFrame {
 public:
  static constexpr float kDefaultScreenWidth = 1080.0f;
  static constexpr float kDefaultScreenHeight = 1920.0f;

  // Went down this frame (a press and a release in the same frame count as both).
  bool PointerWentDown() const { return _wentDown; }
  // Held at the end of this frame: true in the frame of the press, false in that of the release.
  bool PointerHeld() const { return _held; }
  bool PointerWentUp() const { return _wentUp; }
  common::Vec2 PointerPosition() const { return _position; }
  float ScreenWidth() const { return _screenWidth; }
  float ScreenHeight() const { return _screenHeight; }
  bool KeyWentDown(Key key) const;
  bool AnyKeyWentDown() const { return _keysDown.any(); }

  // Forgets last frame's edges (went down, went up, keys); held, position and screen stay.
  void BeginFrame();
  // A press while already held only moves the pointer: the release it follows was missed.
  void PressPointer(common::Vec2 position);
  void MovePointer(common::Vec2 position);
  // A release while not held is ignored.
  void ReleasePointer(common::Vec2 position);
  void PressKey(Key key);
  void SetScreenSize(float width, float height);

 private:
  bool _wentDown = false;
  bool _held = false;
  bool _wentUp = false;
  common::Vec2 _position;
  float _screenWidth = kDefaultScreenWidth;
  float _screenHeight = kDefaultScreenHeight;
  std::bitset<kKeyCount> _keysDown;
};

}  // namespace engine::input
