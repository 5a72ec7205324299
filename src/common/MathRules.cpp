/*
 * Rounds floats down to ints and compares floats within an inclusive, absolute tolerance.
 */
#include "common/MathRules.h"

#include <cmath>

namespace common {

// The cast alone truncates toward zero: -0.5 would give 0, not -1.
int FloorToInt(float x) { return static_cast<int>(std::floor(x)); }

bool ApproximatelyEqual(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

}  // namespace common
