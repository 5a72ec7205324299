#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <array>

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
  void Remove(btCollisionObject& object, int layer);

  bool HasAnyOf(common::LayerMask mask) const { return (_layers & mask) != 0; }

  btDbvtBroadphase& Broadphase() { return _broadphase; }
  btCollisionWorld& World() { return _world; }

 private:
  btDbvtBroadphase _broadphase;
  btCollisionWorld _world;
  std::array<int, 32> _layerCounts{};
  common::LayerMask _layers = 0;
};

}  // namespace engine::physics
