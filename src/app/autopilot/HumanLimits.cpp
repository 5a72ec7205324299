#include "app/autopilot/HumanLimits.h"

#include "app/autopilot/PilotRandom.h"

namespace app::autopilot {

HumanLimits HumanLimits::Casual(std::uint64_t seed) {
  // Players differ: each run draws its own player around the typical one.
  PilotRandom random(seed);
  HumanLimits limits;
  limits.reactionDelay = random.Range(0.18f, 0.32f);
  limits.steeringNoise = random.Range(0.1f, 0.3f);
  limits.correctionDeadZone = random.Range(0.15f, 0.4f);
  limits.framesBetweenPlans = 6 + static_cast<int>(random.NextFloat() * 6.0f);
  limits.maxSidewaysSpeed = random.Range(8.0f, 12.0f);
  limits.seed = random.NextBits();
  return limits;
}

}  // namespace app::autopilot
