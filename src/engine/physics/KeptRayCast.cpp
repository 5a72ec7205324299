#include "engine/physics/KeptRayCast.h"

#include "common/BitwiseEqual.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

bool KeptRayCast::Cast(PhysicsWorld& physics, const common::Vec3& origin, const common::Vec3& direction,
                       float maxDistance, common::LayerMask mask, RayHit& outHit, TriggerRule triggers) {
  // The kept question was a cast that looks at the world (see below), and so is this one.
  // Compared field by field where the arguments lie, without putting the question together.
  if (_known && _question.physics == &physics && _question.mask == mask && _question.triggers == triggers &&
      common::BitwiseEqual(_question.maxDistance, maxDistance) && common::BitwiseEqual(_question.origin, origin) &&
      common::BitwiseEqual(_question.direction, direction) && AnswerStands(physics))
    return Answer(outHit);
  // Casts that hit nothing before looking at the world bring nothing up to date either.
  if (mask == 0 || !(maxDistance > 0.0f) || common::Normalize(direction) == common::Vec3::Zero()) {
    _known = false;
    return physics.CastRay(origin, direction, maxDistance, mask, outHit, triggers);
  }
  _version = physics.LayersVersion(mask);
  _answer = RayHit{};
  physics.CastRay(origin, direction, maxDistance, mask, _answer, triggers);
  _question = {&physics, origin, direction, maxDistance, mask, triggers};
  _known = true;
  return Answer(outHit);
}

bool KeptRayCast::AnswerStands(PhysicsWorld& physics) const {
  if (physics.LayersVersion(_question.mask) != _version) return false;
  // A collider asked to be destroyed leaves queries at once but the count only when it goes.
  const Collider* hit = _answer.collider.Get();
  return !_answer.hit || (hit != nullptr && !hit->IsBeingDestroyed());
}

// What the full cast writes: only `hit` for a miss.
bool KeptRayCast::Answer(RayHit& outHit) const {
  if (!_answer.hit) {
    outHit.hit = false;
    return false;
  }
  outHit = _answer;
  return true;
}

}  // namespace engine::physics
