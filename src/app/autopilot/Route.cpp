/*
 * Reads a planned route as a continuous line by interpolating between its rows.
 */
#include "app/autopilot/Route.h"

#include <algorithm>
#include <cmath>

namespace app::autopilot {

float Route::XAt(float z) const {
  if (rows == 0) return headX;
  if (z <= firstRowZ) {
    const float span = firstRowZ - headZ;
    // Guards the division below when the head is already at the first row.
    if (span <= 1e-4f) return x[0];
    const float t = std::clamp((z - headZ) / span, 0.0f, 1.0f);
    return headX + (x[0] - headX) * t;
  }
  const float at = (z - firstRowZ) / rowStep;
  const int row = static_cast<int>(std::floor(at));
  if (row >= rows - 1) return x[rows - 1];
  const float t = at - static_cast<float>(row);
  return x[row] + (x[row + 1] - x[row]) * t;
}

}  // namespace app::autopilot
