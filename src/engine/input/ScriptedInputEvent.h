#pragma once

#include <string>

#include "common/Vec2.h"
#include "engine/input/Key.h"

namespace engine::input {

// One step of a scripted input timeline, applied at the start of its frame. A drag is one
// event however many frames it lasts: it moves the pointer once a frame from `position` to
// `to` over `frames` frames.
struct ScriptedInputEvent {
  enum class Kind { Press, Move, Release, Key, Click, Drag };

  int frame = 1;  // 1 = the first frame the source is polled
  Kind kind = Kind::Move;
  common::Vec2 position;      // Press, Move, Release (pixels from the top-left); Drag: its start
  common::Vec2 to;            // Drag: where it lands
  int frames = 1;             // Drag: how many frames it lasts
  int sequence = 0;           // the order it was added in: events of one frame apply in this order
  bool hasPosition = true;    // a Release without one lifts the pointer where it is
  Key key = Key::None;        // Key
  std::string button;         // Click: the button object's name or path in the world

  // The last frame the event acts in.
  int LastFrame() const { return kind == Kind::Drag ? frame + frames - 1 : frame; }
  // Drag: where the pointer is at `atFrame`, within the drag's frames.
  common::Vec2 DragPositionAt(int atFrame) const {
    const float t = static_cast<float>(atFrame - frame + 1) / static_cast<float>(frames);
    return position + (to - position) * t;
  }
};

}  // namespace engine::input
