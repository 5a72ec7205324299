#pragma once

namespace game::infrastructure {

// The primary pointer (a finger or the primary mouse button) as the engine reports it for the
// current frame.
struct PointerState {
  bool wentDown = false;  // pressed in this frame
  bool held = false;      // held in this frame, including the frame of the press, not that of the release
  bool wentUp = false;    // released in this frame
  float x = 0.0f;         // horizontal position in screen pixels, from the left edge
};

}  // namespace game::infrastructure
