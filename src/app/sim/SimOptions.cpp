#include "app/sim/SimOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app::sim {

std::int64_t SimOptions::FrameBudget() const {
  if (!seconds) return frames;
  // A small tolerance keeps 1 s at 1/60 s from becoming 61 frames through rounding.
  return static_cast<std::int64_t>(std::ceil(*seconds / static_cast<double>(fixedStep) - 1e-6));
}

double SimOptions::FixedStepAsGiven() const {
  if (fixedStepAsWritten) return *fixedStepAsWritten;
  char text[32] = {};
  std::to_chars(text, text + sizeof(text) - 1, fixedStep);
  return std::strtod(text, nullptr);
}

}  // namespace app::sim
