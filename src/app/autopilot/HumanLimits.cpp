#include "app/autopilot/HumanLimits.h"

#include "app/autopilot/PilotRandom.h"

namespace app::autopilot {

HumanLimits HumanLimits::Casual(std::uint64_t seed) {
  // Players differ: each run draws its own player around the typical one.
  PilotRandom random(seed);
  HumanLimits limits;
  limits.reactionDelay = random.Range(0.2f, 0.4f);
  limits.steeringNoise = random.Range(0.15f, 0.45f);
  limits.correctionDeadZone = random.Range(0.2f, 0.5f);
  limits.framesBetweenPlans = 6 + static_cast<int>(random.NextFloat() * 8.0f);
  limits.maxSidewaysSpeed = random.Range(7.0f, 11.0f);
  limits.seed = random.NextBits();
  return limits;
}

}  // namespace app::autopilot
