#include "engine/physics/KeptBoxOverlap.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/BitwiseEqual.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

KeptBoxOverlap::KeptBoxOverlap(std::size_t capacity) : _capacity(capacity) {
  if (capacity == 0 || capacity > kMaxFound) {
    throw std::invalid_argument("A kept box query holds 1 to " + std::to_string(kMaxFound) + " colliders, not " +
                                std::to_string(capacity));
  }
}

int KeptBoxOverlap::Overlap(PhysicsWorld& physics, const common::Vec3& centre, const common::Vec3& halfExtents,
                            const common::Quat& orientation, common::LayerMask mask, TriggerRule triggers) {
  // Asked again every frame by a snake that stands: compared field by field where the
  // arguments lie, without putting the question together first.
  if (_known && _question.physics == &physics && _question.mask == mask && _question.triggers == triggers &&
      common::BitwiseEqual(_question.centre, centre) && common::BitwiseEqual(_question.halfExtents, halfExtents) &&
      common::BitwiseEqual(_question.orientation, orientation) && AnswerStands(physics))
    return _count;
  const std::span<core::Handle<Collider>> buffer(_found.data(), _capacity);
  // A query of no layers looks at nothing and brings nothing up to date.
  if (mask == 0) {
    _known = false;
    return physics.OverlapBox(centre, halfExtents, orientation, buffer, mask, triggers);
  }
  _version = physics.LayersVersion(mask);
  _count = physics.OverlapBox(centre, halfExtents, orientation, buffer, mask, triggers);
  _question = {&physics, centre, halfExtents, orientation, mask, triggers};
  _known = true;
  return _count;
}

bool KeptBoxOverlap::AnswerStands(PhysicsWorld& physics) const {
  if (physics.LayersVersion(_question.mask) != _version) return false;
  // A collider asked to be destroyed leaves queries at once but the count only when it goes.
  return std::all_of(_found.begin(), _found.begin() + _count, [](const core::Handle<Collider>& found) {
    const Collider* collider = found.Get();
    return collider != nullptr && !collider->IsBeingDestroyed();
  });
}

}  // namespace engine::physics
