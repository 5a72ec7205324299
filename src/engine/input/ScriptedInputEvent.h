#pragma once

#include <string>

#include "common/Vec2.h"
#include "engine/input/Key.h"

namespace engine::input {

// One step of a scripted input timeline, applied at the start of its frame.
struct ScriptedInputEvent {
  enum class Kind { Press, Move, Release, Key, Click };

  int frame = 1;  // 1 = the first frame the source is polled
  Kind kind = Kind::Move;
  common::Vec2 position;      // Press, Move, Release (pixels from the top-left)
  bool hasPosition = true;    // a Release without one lifts the pointer where it is
  Key key = Key::None;        // Key
  std::string button;         // Click: the button object's name or path in the world
};

}  // namespace engine::input
