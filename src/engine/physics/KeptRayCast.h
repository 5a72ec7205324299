#pragma once

#include <cstdint>

#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/TriggerRule.h"

namespace engine::physics {

class PhysicsWorld;

// PhysicsWorld::CastRay for a caller that asks the same question frame after frame (the
// ground probe of a snake that stands still): the last question and its answer are kept, and
// the same question, bit for bit, is answered from them while the change count of the ray's
// layers stands (PhysicsWorld::LayersVersion) and the collider it hit has not been asked to
// be destroyed. The answer, what it writes to the hit and what it brings up to date in the
// world are those of the full cast.
class KeptRayCast {
 public:
  bool Cast(PhysicsWorld& physics, const common::Vec3& origin, const common::Vec3& direction, float maxDistance,
            common::LayerMask mask, RayHit& outHit, TriggerRule triggers = TriggerRule::Global);

  // Forgets the kept answer: the next cast is a full one.
  void Forget() { _known = false; }

  // Whether the last question, asked again now, would be answered from what is kept; brings
  // the world up to date as that cast would. False when nothing is kept.
  bool KeptAnswerStands(PhysicsWorld& physics) const { return _known && AnswerStands(physics); }

 private:
  struct Question {
    const PhysicsWorld* physics = nullptr;
    common::Vec3 origin;
    common::Vec3 direction;
    float maxDistance = 0.0f;
    common::LayerMask mask = 0;
    TriggerRule triggers = TriggerRule::Global;
  };

  bool AnswerStands(PhysicsWorld& physics) const;
  bool Answer(RayHit& outHit) const;

  bool _known = false;
  Question _question;
  std::uint64_t _version = 0;
  RayHit _answer;
};

}  // namespace engine::physics
