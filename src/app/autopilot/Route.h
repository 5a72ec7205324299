#pragma once

#include <array>

namespace app::autopilot {

// The way the pilot means to go: how long to stand still first, then the x to be at on each
// row of the ground map ahead.
struct Route {
  static constexpr int kRows = 48;  // 24 units of road: three seconds at full speed

  double plannedAt = 0.0;  // world time of the look at the road it came from
  float wait = 0.0f;       // seconds to stand still before going on
  float headZ = 0.0f;      // where the head was
  float headX = 0.0f;
  float firstRowZ = 0.0f;  // z of rows[0]
  float rowStep = 0.5f;
  int rows = 0;
  bool safe = false;  // no deadly spot on it as far as the pilot can tell
  float cost = 0.0f;
  std::array<float, kRows> x{};

  // The planned x where the head will be at `z`, between the rows (the head's own x before
  // the first row, the last row's beyond the end).
  float XAt(float z) const;
};

}  // namespace app::autopilot
