#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace engine::core {
class SceneObject;
}

namespace engine::physics {

// A pair of registered colliders, ordered so that serialA < serialB. Serials are unique per
// registration, so a pair outlives neither side's registration.
struct ContactPair {
  std::uint64_t serialA = 0;
  std::uint64_t serialB = 0;
  int slotA = -1;
  int slotB = -1;

  bool operator==(const ContactPair& o) const { return serialA == o.serialA && serialB == o.serialB; }
  bool operator<(const ContactPair& o) const {
    return serialA != o.serialA ? serialA < o.serialA : serialB < o.serialB;
  }
};

// Turns each frame's penetrating pairs into enter and leave callbacks by comparing them with
// the last frame's. The callbacks run after detection, and every call first checks that both
// colliders are still registered and not being destroyed, so handlers may change anything.
class ContactTracker {
 public:
  ContactTracker();

  // The frame's contact pass: box and sphere pairs of the broadphase are tested here, exactly
  // and without contact points (only whether they touch matters); pairs with a mesh go
  // through Bullet's algorithms and are read from its manifolds.
  void Gather(PhysicsWorld::Impl& impl);
  // The pass's test of one broadphase pair (the dispatcher's near callback).
  static void TestPair(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  void Deliver(PhysicsWorld::Impl& impl);
  // A broadphase pair with a run of colliders on either side (ColliderRun): every member
  // against the other side, as their own proxies' pairs would have been.
  void TestRunPair(PhysicsWorld::Impl& impl, const btCollisionObject& a, const btCollisionObject& b);
  // The record slots behind a proxy's object: a run's members, or its own slot in `single`.
  static std::span<const int> SlotsBehind(const PhysicsWorld::Impl& impl, const btCollisionObject& object, int& single);

 private:
  enum class Kind { Entered, Left };

  void AddTouching(const PhysicsWorld::Impl& impl, const btCollisionObject& a, const btCollisionObject& b);
  void AddPenetratingManifolds(const PhysicsWorld::Impl& impl);

  void DeliverPair(PhysicsWorld::Impl& impl, const ContactPair& pair, Kind kind);
  // Calls the listeners of `object` for the collider on side A (or B) of the pair; false once
  // the pair has stopped being deliverable.
  bool NotifyObject(PhysicsWorld::Impl& impl, core::SceneObject& object, const ContactPair& pair, bool sideA,
                    Kind kind);

  std::vector<ContactPair> _previous;  // touching as of the last pass
  std::vector<ContactPair> _current;
  std::vector<ContactPair> _entered;
  std::vector<ContactPair> _left;
};

}  // namespace engine::physics
