/*
 * Turns a 64-bit counter into mixed bits, uniform floats and normal values; every draw moves
 * `_state` on, so the order of calls decides what each caller gets.
 */
#include "app/autopilot/PilotRandom.h"

#include <cmath>

namespace app::autopilot {

std::uint64_t PilotRandom::NextBits() {
  std::uint64_t z = (_state += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never
// rounds up to 1.
float PilotRandom::NextFloat() { return static_cast<float>(NextBits() >> 40) * (1.0f / 16777216.0f); }

float PilotRandom::NextGaussian() {
  // Box-Muller; the first uniform is kept away from 0 so the logarithm stays finite.
  const float u1 = (static_cast<float>(NextBits() >> 40) + 1.0f) * (1.0f / 16777217.0f);
  const float u2 = NextFloat();
  return std::sqrt(-2.0f * std::log(u1)) * std::cos(6.28318530718f * u2);
}

std::uint64_t PilotRandom::Mix(std::uint64_t seed, std::uint64_t level, std::uint64_t run) {
  PilotRandom mixer(seed ^ (level * 0xD1B54A32D192ED03ull) ^ (run * 0xABC98388FB8FAC03ull));
  return mixer.NextBits();
}

}  // namespace app::autopilot
