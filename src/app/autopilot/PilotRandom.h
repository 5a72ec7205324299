#pragma once

#include <cstdint>

namespace app::autopilot {

// A small seeded generator (SplitMix64) of our own, so that a seed gives the same runs on
// every machine and standard library.
class PilotRandom {
 public:
  explicit PilotRandom(std::uint64_t seed) : _state(seed) {}

  std::uint64_t NextBits();
  // Uniform in [0, 1).
  float NextFloat();
  // Uniform in [low, high).
  float Range(float low, float high) { return low + (high - low) * NextFloat(); }
  // Normally distributed, mean 0 and standard deviation 1.
  float NextGaussian();

  // A seed for the run-th run of a level, spread so that neighbouring runs differ in every bit.
  static std::uint64_t Mix(std::uint64_t seed, std::uint64_t level, std::uint64_t run);

 private:
  std::uint64_t _state;
};

}  // namespace app::autopilot
