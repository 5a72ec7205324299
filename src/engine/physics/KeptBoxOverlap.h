#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "common/LayerType.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/physics/TriggerRule.h"

namespace engine::physics {

class Collider;
class PhysicsWorld;

// PhysicsWorld::OverlapBox for a caller that asks the same question frame after frame (the
// sensors of a snake that stands still), into a buffer of its own of up to kMaxFound
// colliders: the same question, bit for bit, is answered from the last answer while the
// change count of the query's layers stands (PhysicsWorld::LayersVersion) and none of the
// colliders found has been asked to be destroyed. The count, the buffer's slots and what the
// query brings up to date in the world are those of the full query.
class KeptBoxOverlap {
 public:
  // Room for the swallow sensor's ten.
  static constexpr std::size_t kMaxFound = 16;

  // Room for `capacity` colliders (1 to kMaxFound), as the full query's buffer would have.
  explicit KeptBoxOverlap(std::size_t capacity = 1);

  int Overlap(PhysicsWorld& physics, const common::Vec3& centre, const common::Vec3& halfExtents,
              const common::Quat& orientation, common::LayerMask mask, TriggerRule triggers = TriggerRule::Global);

  // The buffer the queries write: the first Overlap's count of them are this answer's; the
  // others keep what they held.
  std::span<const core::Handle<Collider>> Found() const { return {_found.data(), _capacity}; }

 private:
  struct Question {
    const PhysicsWorld* physics = nullptr;
    common::Vec3 centre;
    common::Vec3 halfExtents;
    common::Quat orientation;
    common::LayerMask mask = 0;
    TriggerRule triggers = TriggerRule::Global;
  };

  bool AnswerStands(PhysicsWorld& physics) const;

  std::array<core::Handle<Collider>, kMaxFound> _found;
  std::size_t _capacity;
  bool _known = false;
  Question _question;
  std::uint64_t _version = 0;
  int _count = 0;
};

}  // namespace engine::physics
