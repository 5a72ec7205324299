#include "app/sim/SimOptions.h"

#include <cmath>

namespace app::sim {

std::int64_t SimOptions::FrameBudget() const {
  if (!seconds) return frames;
  // A small tolerance keeps 1 s at 1/60 s from becoming 61 frames through rounding.
  return static_cast<std::int64_t>(std::ceil(*seconds / static_cast<double>(fixedStep) - 1e-6));
}

}  // namespace app::sim
