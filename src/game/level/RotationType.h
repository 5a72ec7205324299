#pragma once

namespace game::level {

// The schedule of a rotating obstacle: None and Always turn once per repetition; Interval
// turns, waits, and turns back.
enum class RotationType : int {
  None = 0,
  Always = 1,
  Interval = 2,
};

}  // namespace game::level
