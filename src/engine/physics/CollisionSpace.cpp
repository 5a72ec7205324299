#include "engine/physics/CollisionSpace.h"

#include <algorithm>
#include <cstdlib>

namespace engine::physics {

namespace {

// Broadphase leaves are kept this much larger than their boxes, and stretched further along
// their motion, so that colliders moving a little each frame (a snake's parts) are reinserted
// into the tree only every few frames. Pairs and queries still test the exact shapes.
constexpr btScalar kLeafMargin = 0.2f;
constexpr btScalar kVelocityPrediction = 2.0f;
// Small changes to a tree are left to Bullet's own incremental upkeep.
constexpr int kRebuildSlack = 32;

}  // namespace

CollisionSpace::CollisionSpace(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration,
                               btOverlapFilterCallback& filter)
    : _world(&dispatcher, &_broadphase, &configuration) {
  gDbvtMargin = kLeafMargin;  // Bullet reads this global for every tree; we own the only ones
  _broadphase.setVelocityPrediction(kVelocityPrediction);
  _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Our own sync moves the boxes of changed colliders; the world need not redo all of them.
  _world.setForceUpdateAllAabbs(false);
}

CollisionSpace::~CollisionSpace() = default;

void CollisionSpace::UpdatePairs(btDispatcher& dispatcher) {
  _broadphase.calculateOverlappingPairs(&dispatcher);
  for (std::size_t i = 0; i < _leavesWhenBuilt.size(); ++i) {
    btDbvt& tree = _broadphase.m_sets[i];
    const int built = _leavesWhenBuilt[i];
    if (std::abs(tree.m_leaves - built) <= std::max(kRebuildSlack, built / 8)) continue;
    tree.optimizeTopDown();
    _leavesWhenBuilt[i] = tree.m_leaves;
  }
}

void CollisionSpace::Add(btCollisionObject& object, int layer) {
  _world.addCollisionObject(&object, -1, -1);
  if (layer < 0 || layer >= 32) return;
  if (_layerCounts[static_cast<std::size_t>(layer)]++ == 0) _layers |= common::MaskOfLayer(layer);
}

void CollisionSpace::Remove(btCollisionObject& object, int layer) {
  _world.removeCollisionObject(&object);
  if (layer < 0 || layer >= 32) return;
  if (--_layerCounts[static_cast<std::size_t>(layer)] == 0) _layers &= ~common::MaskOfLayer(layer);
}

}  // namespace engine::physics
