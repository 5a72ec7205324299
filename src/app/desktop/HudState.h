#pragma once

#include <optional>
#include <string>

#include "game/presentation/RunWatcher.h"

namespace app::desktop {

// What the heads-up display and the result screens show this frame.
struct HudState {
  enum class Screen { None, Victory, Defeat };

  // 1-based: the level being played, or just finished while its result screen is up; nothing
  // is shown while the level is unknown.
  std::optional<int> levelNumber;
  // 0 at the start, 1 at the finish volume; no bar when the level has no snake or finish.
  std::optional<float> progress;
  // The player's length in body nodes (the unit gates count in), during the run.
  std::optional<int> length;
  // "Hold to run, drag to steer", while a snake waits for its first press.
  bool showHint = true;

  // The result screen behind the game's buttons, with the run it tells of.
  Screen screen = Screen::None;
  // 0 when the screen appears, 1 once its appear animation is over (then it takes the pointer).
  float screenAppear = 0.0f;
  game::presentation::RunFigures figures;
  game::presentation::DefeatReason defeatReason = game::presentation::DefeatReason::Unknown;

  bool muted = false;
  bool paused = false;
};

}  // namespace app::desktop
