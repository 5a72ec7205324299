#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "app/sim/StateHash.h"

namespace {

using app::sim::StateHash;

// The hash must stay what earlier runs printed: floats go in rounded as std::llround rounds.
TEST(StateHashTest, FloatsAreQuantizedExactlyAsLlroundRoundsThem) {
  const double halfStep = 0.5e-4;
  const double cases[] = {0.0,
                          -0.0,
                          halfStep,
                          -halfStep,
                          3 * halfStep,
                          -3 * halfStep,
                          0.49999999999999994e-4,
                          std::nextafter(halfStep, 0.0),
                          std::nextafter(halfStep, 1.0),
                          123.45675,
                          -99.80072021484375,
                          257.8001708984375,
                          4503599627370495.5e-4,
                          4503599627370497.0e-4,
                          9.0e14,
                          -9.0e14,
                          1.0e18,
                          static_cast<double>(std::numeric_limits<float>::max()),
                          static_cast<double>(std::numeric_limits<float>::denorm_min())};
  for (double value : cases) EXPECT_EQ(StateHash::Quantize(value), std::llround(value * 1e4)) << value;

  // And a sweep over many magnitudes, the halves between whole steps included.
  std::uint64_t state = 12345;
  for (int i = 0; i < 20000; ++i) {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    const double unit = static_cast<double>(state >> 11) / 9007199254740992.0;  // [0, 1)
    const double scale = std::ldexp(1.0, static_cast<int>(state % 60) - 20);
    const double value = (unit - 0.5) * scale;
    const double half = (std::round(value * 1e4) + 0.5) / 1e4;
    for (double v : {value, half, -half})
      ASSERT_EQ(StateHash::Quantize(v), std::llround(v * 1e4)) << v;
  }
}

}  // namespace
