#pragma once

#include <functional>

#include "engine/core/Handle.h"
#include "engine/core/Tracked.h"
#include "engine/tween/TweenId.h"

namespace engine::tween {

enum class PlayPhase {
  Pending,   // made, waiting for the facility's next update
  Playing,   // a top-level tween or sequence that is running
  Nested,    // a tween owned by a sequence
  Finished,  // played to its end
  Killed,    // stopped without completing
};

// What top-level tweens and sequences share: phase, id, loops, completion and the optional
// link whose loss kills them.
class PlayableState {
 public:
  PlayPhase phase = PlayPhase::Pending;
  TweenId id;
  std::function<void()> onComplete;
  core::Handle<core::Tracked> link;
  bool linked = false;
  int loops = 1;  // -1 forever
  int completedLoops = 0;
  float elapsed = 0.0f;  // seconds into the current repetition

  bool IsActive() const { return phase == PlayPhase::Pending || phase == PlayPhase::Playing || phase == PlayPhase::Nested; }
  bool LinkLost() const { return linked && !link.IsAlive(); }
  bool LastLoopDone() const { return loops >= 0 && completedLoops >= loops; }

 protected:
  void ResetPlayable() {
    phase = PlayPhase::Pending;
    id = TweenId();
    onComplete = nullptr;
    link.Reset();
    linked = false;
    loops = 1;
    completedLoops = 0;
    elapsed = 0.0f;
  }
};

}  // namespace engine::tween
