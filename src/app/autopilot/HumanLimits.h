#pragma once

#include <cstdint>

namespace app::autopilot {

// How far the pilot falls short of a perfect player. The defaults are a perfect player:
// it plans every few frames on what it sees now and steers exactly where it planned.
struct HumanLimits {
  // Seconds between seeing the road and the finger acting on it.
  float reactionDelay = 0.0f;
  // Standard deviation of the finger's sideways error, in world units; it drifts slowly.
  float steeringNoise = 0.0f;
  // How far the snake may stray from where the player means it to go before the player
  // notices and corrects, in world units.
  float correctionDeadZone = 0.0f;
  // Frames between two looks at the road.
  int framesBetweenPlans = 4;
  // The fastest sideways move the finger makes, in world units per second.
  float maxSidewaysSpeed = 14.0f;
  // The seed of the noise; one per run.
  std::uint64_t seed = 1;

  bool IsPerfect() const { return reactionDelay <= 0.0f && steeringNoise <= 0.0f && correctionDeadZone <= 0.0f; }

  // A casual player on a phone: a quarter of a second late, a finger that wanders a little,
  // corrections once the snake is visibly off, a glance at the road about eight times a second.
  static HumanLimits Casual(std::uint64_t seed);
};

}  // namespace app::autopilot
