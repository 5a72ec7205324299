#include "engine/physics/KeptRayCast.h"

#include <cstring>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

bool KeptRayCast::Cast(PhysicsWorld& physics, const common::Vec3& origin, const common::Vec3& direction,
                       float maxDistance, common::LayerMask mask, RayHit& outHit, TriggerRule triggers) {
  const Question question{&physics, origin, direction, maxDistance, mask, triggers};
  // The kept question was a cast that looks at the world (see below), and so is this one.
  if (IsLastQuestion(question) && AnswerStands(physics)) return Answer(outHit);
  // Casts that hit nothing before looking at the world bring nothing up to date either.
  if (mask == 0 || !(maxDistance > 0.0f) || common::Normalize(direction) == common::Vec3::Zero()) {
    _known = false;
    return physics.CastRay(origin, direction, maxDistance, mask, outHit, triggers);
  }
  _version = physics.LayersVersion(mask);
  _answer = RayHit{};
  physics.CastRay(origin, direction, maxDistance, mask, _answer, triggers);
  _question = question;
  _known = true;
  return Answer(outHit);
}

bool KeptRayCast::IsLastQuestion(const Question& question) const {
  static_assert(sizeof(Question) == sizeof(void*) + 2 * sizeof(common::Vec3) + 4 * sizeof(float),
                "the question has no padding");
  return _known && std::memcmp(&question, &_question, sizeof question) == 0;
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
