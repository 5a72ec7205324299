#pragma once

#include <optional>

namespace app::desktop {

// What the heads-up display shows this frame.
struct HudState {
  // 1-based; nothing is shown while the level is unknown.
  std::optional<int> levelNumber;
  // 0 at the start, 1 at the finish volume; no bar when the level has no snake or finish.
  std::optional<float> progress;
  // "hold to run", until the first press of the run.
  bool showHint = true;
};

}  // namespace app::desktop
