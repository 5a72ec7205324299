#include "app/sim/SimOptions.h"

#include <cmath>
#include <cstdio>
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
  // The shortest decimal that reads back as the same float, as std::to_chars writes it; by
  // hand, because the web build's C++ library has no floating-point to_chars.
  char text[32] = {};
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(text, sizeof(text), "%.*g", digits, static_cast<double>(fixedStep));
    if (std::strtof(text, nullptr) == fixedStep) break;
  }
  return std::strtod(text, nullptr);
}

}  // namespace app::sim
