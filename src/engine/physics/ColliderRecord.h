#pragma once

// Internal to the physics folder: Bullet types are allowed here, never in public headers.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/physics/CollisionMesh.h"

namespace engine::core {
class SceneObject;
}

namespace engine::physics {

class Collider;

// What the physics world keeps for one registered collider. Slots are reused; `serial` tells
// one registration from the next, so contact pairs and queries never mix them up.
struct ColliderRecord {
  Collider* collider = nullptr;  // null while the slot is free
  std::uint64_t serial = 0;
  // Mesh colliders: the mesh, and its shared unscaled tree that `shape` scales. Declared in
  // the order they depend on each other, so they go in the reverse.
  std::shared_ptr<const CollisionMesh> mesh;
  std::shared_ptr<btBvhTriangleMeshShape> meshTree;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> object;

  // What the broadphase filter decided with; a change means the pairs must be filtered again.
  int layer = 0;
  bool trigger = false;
  const core::SceneObject* parent = nullptr;

  // Last mirrored state; ~0u forces the first sync.
  unsigned placementVersion = ~0u;
  // The object's world placement as last mirrored, or as its owner last gave it (see
  // Collider::PlaceAt); for an owner-placed collider, `placementPending` says that the
  // Bullet object has not taken it yet.
  struct Placement {
    common::Vec3 position;
    common::Quat rotation;
    common::Vec3 lossyScale;
  } placement;
  bool ownerPlaced = false;
  bool placementPending = false;
  // Its index in its owner's chain (Collider::PlaceAt), or -1; an owner-placed collider with
  // one may share a proxy with its neighbours (ColliderRun): `run` is that run, or -1 while
  // it has a proxy of its own or none, `runNumber` the stretch it was last sorted into
  // (-1 for none), and `box` what its own proxy would hold.
  int chainIndex = -1;
  int run = -1;
  int runNumber = -1;
  btVector3 boxMin{0, 0, 0};
  btVector3 boxMax{0, 0, 0};
  // How far the box reaches from the origin, and the rotation it was worked out for: a
  // member that only moved keeps both.
  btVector3 boxReach{0, 0, 0};
  common::Quat boxRotation;
  // The rotation the Bullet object's basis was last built from (while `basisKnown`): a collider
  // that only moved keeps its basis, bit for bit. For one with a proxy of its own, its box's
  // reach from the origin for that basis and the shape as it is (while `reachKnown`).
  common::Quat basisRotation;
  bool basisKnown = false;
  bool reachKnown = false;
  btVector3 ownReach{0, 0, 0};
  unsigned shapeVersion = ~0u;
  common::Vec3 shapeScale;  // the overall scale the shape was last sized for
  int space = -1;       // the CollisionSpace it is in; -1 for a mesh collider without a mesh
  int spaceLayer = 0;   // the layer it was counted under there
  bool needsRefilter = false;
  int queuedUnderLayer = -1;  // the moved list it waits in (its layer when queued), or -1
  // The contact pass (ContactTracker::Pass) that was the last begun when its Bullet object's
  // placement, shape or proxy box last changed: a pair's kept answer holds while neither side
  // changed since the pass that found it.
  std::uint64_t changedAt = 0;
};

}  // namespace engine::physics
