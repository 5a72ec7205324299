#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "common/LayerType.h"

namespace engine::physics {

// One Bullet collision world with its own broadphase tree, and which layers have colliders in
// it, so that a query whose mask misses all of them skips the tree altogether.
class CollisionSpace {
 public:
  CollisionSpace(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration,
                 btOverlapFilterCallback& filter);
  ~CollisionSpace();
  CollisionSpace(const CollisionSpace&) = delete;
  CollisionSpace& operator=(const CollisionSpace&) = delete;

  void Add(btCollisionObject& object, int layer);
  // Room for `count` objects under `layer` (0 to 31; others are not listed).
  void ReserveLayer(int layer, std::size_t count);
  // Room for `count` objects in the collision world.
  void ReserveObjects(std::size_t count);
  // Room for `count` overlapping pairs in the broadphase's pair cache, hash table included.
  void ReservePairs(std::size_t count);
  // Tells the broadphase where a moved object's box now reaches. Boxes and spheres work it
  // out here, as Bullet would, without its general shape query.
  void MoveProxy(btCollisionObject& object);
  // The box a box or sphere's proxy holds: the shape's reach, widened by the contact
  // threshold as Bullet's world widens every box. False for other shapes.
  static bool ProxyBoxOf(const btCollisionObject& object, btVector3& outMin, btVector3& outMax);
  // The same box's reach from the object's origin.
  static bool ProxyReachOf(const btCollisionObject& object, btVector3& outReach);
  // Gives the proxy of `object` the box given (a run of colliders: the union of theirs).
  void SetProxyBox(btCollisionObject& object, const btVector3& min, const btVector3& max);
  void Remove(btCollisionObject& object, int layer);

  bool HasAnyOf(common::LayerMask mask) const { return (_layers & mask) != 0; }
  // The objects added under `layer` (0 to 31), in no particular order: a box query over a
  // layer with few colliders looks at them instead of walking the whole tree.
  std::span<btCollisionObject* const> ObjectsOn(int layer) const { return _layerObjects[static_cast<std::size_t>(layer)]; }
  // How many objects the layers of `mask` hold.
  int CountOf(common::LayerMask mask) const;

  // The frame's pair update, then a rebuild of the tree of resting colliders when its leaf
  // count changed by much since it was last built: Bullet moves colliders that stopped moving
  // into it one insertion at a time, and a level laid out front to back grows it into long
  // chains that every ray has to walk. The tree of moving colliders is reshaped by their
  // reinsertions anyway, and Bullet keeps it in shape a little every frame.
  void UpdatePairs(btDispatcher& dispatcher);

  btDbvtBroadphase& Broadphase() { return _broadphase; }
  btCollisionWorld& World() { return _world; }

 private:
  btDbvtBroadphase _broadphase;
  btCollisionWorld _world;
  std::array<std::vector<btCollisionObject*>, 32> _layerObjects;
  common::LayerMask _layers = 0;
  int _fixedLeavesWhenBuilt = 0;
};

}  // namespace engine::physics
