#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine::core {
class SceneObject;
}

namespace engine::physics {

// Neighbouring colliders of one chain (owner-placed colliders of one parent whose chain
// indices fall into the same stretch, on one layer, all triggers or none) share one
// broadphase proxy whose box holds all of theirs: a long snake's parts cost the broadphase a
// proxy per stretch of the body instead of one each. The contact pass and the queries test
// each member exactly behind it, so they answer as they would with a proxy per collider.
struct ColliderRun {
  // What the members have in common.
  const core::SceneObject* parent = nullptr;
  int number = -1;  // the stretch: chain index / PhysicsWorld::Impl::kRunLength
  int layer = 0;
  bool trigger = false;

  std::vector<int> members;  // record slots, in no particular order
  // The proxy's holder: its user index is RunUserIndex(index of the run).
  std::unique_ptr<btBoxShape> shape;
  std::unique_ptr<btCollisionObject> object;
  int space = -1;
  bool dirty = false;  // a member moved, came or went: the proxy's box is out of date
  // The union of every member's box, worked out while they were placed together
  // (PhysicsWorld::PlaceChain); cleared by any other change to a member.
  bool boxKnown = false;
  btVector3 knownMin{0, 0, 0};
  btVector3 knownMax{0, 0, 0};
  // As ColliderRecord::changedAt, for any member's move, arrival or departure.
  std::uint64_t changedAt = 0;
};

// Bullet user indices: slots of records from 0 on, -1 for the query object, runs below.
inline int RunUserIndex(int run) { return -2 - run; }
inline int RunOfUserIndex(int userIndex) { return userIndex <= -2 ? -2 - userIndex : -1; }

}  // namespace engine::physics
