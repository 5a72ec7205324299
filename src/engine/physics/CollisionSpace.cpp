#include "engine/physics/CollisionSpace.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <limits>
#include <vector>

namespace engine::physics {

namespace {

// Broadphase leaves are kept this much larger than their boxes, and stretched further along
// their motion, so that colliders moving a little each frame (a snake's parts) are reinserted
// into the tree only every few frames. Pairs and queries still test the exact shapes.
constexpr btScalar kLeafMargin = 0.2f;
constexpr btScalar kVelocityPrediction = 5.0f;
// Small changes to a tree are left to Bullet's own incremental upkeep.
constexpr int kRebuildSlack = 32;
// Bullet's tree of colliders that stopped moving; the other holds the moving ones.
constexpr int kFixedSet = 1;
// Rebuilds split the leaves top-down to groups this small before pairing them bottom-up:
// Bullet's default of 128 pairs each group's leaves all with all and makes a rebuild of a
// level cost a million instructions, for trees no better for our queries.
constexpr int kBottomUpBelow = 16;

}  // namespace

CollisionSpace::CollisionSpace(btCollisionDispatcher& dispatcher, btCollisionConfiguration& configuration,
                               btOverlapFilterCallback& filter)
    : _world(&dispatcher, &_broadphase, &configuration) {
  gDbvtMargin = kLeafMargin;  // Bullet reads this global for every tree; we own the only ones
  _broadphase.setVelocityPrediction(kVelocityPrediction);
  _broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
  // Our own sync moves the boxes of changed colliders; the world need not redo all of them.
  _world.setForceUpdateAllAabbs(false);
  // A tree keeps the stack of its walk for new pairs: made now rather than in the first frame
  // a moved box is walked against the trees.
  for (btDbvt& tree : _broadphase.m_sets) tree.m_stkStack.reserve(btDbvt::DOUBLE_STACKSIZE);
}

CollisionSpace::~CollisionSpace() = default;

void CollisionSpace::UpdatePairs(btDispatcher& dispatcher) {
  _broadphase.calculateOverlappingPairs(&dispatcher);
  btDbvt& tree = _broadphase.m_sets[kFixedSet];
  if (std::abs(tree.m_leaves - _fixedLeavesWhenBuilt) <= std::max(kRebuildSlack, _fixedLeavesWhenBuilt / 8)) return;
  tree.optimizeTopDown(kBottomUpBelow);
  _fixedLeavesWhenBuilt = tree.m_leaves;
}

void CollisionSpace::MoveProxy(btCollisionObject& object) {
  btVector3 min;
  btVector3 max;
  if (!ProxyBoxOf(object, min, max)) {
    _world.updateSingleAabb(&object);
    return;
  }
  SetProxyBox(object, min, max);
}

bool CollisionSpace::ProxyBoxOf(const btCollisionObject& object, btVector3& outMin, btVector3& outMax) {
  btVector3 reach;
  if (!ProxyReachOf(object, reach)) return false;
  const btVector3& origin = object.getWorldTransform().getOrigin();
  outMin = origin - reach;
  outMax = origin + reach;
  return true;
}

bool CollisionSpace::ProxyReachOf(const btCollisionObject& object, btVector3& outReach) {
  const btCollisionShape& shape = *object.getCollisionShape();
  const btTransform& placement = object.getWorldTransform();
  btVector3 reach;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btMatrix3x3 absolute = placement.getBasis().absolute();
      const btVector3& half = static_cast<const btBoxShape&>(shape).getImplicitShapeDimensions();
      reach = btVector3(absolute[0].dot(half), absolute[1].dot(half), absolute[2].dot(half));
      break;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape&>(shape).getRadius();
      reach = btVector3(radius, radius, radius);
      break;
    }
    default:
      return false;
  }
  // The world widens every box by the contact threshold; so do we, so pairs come and go alike.
  outReach = reach + btVector3(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
  return true;
}

void CollisionSpace::SetProxyBox(btCollisionObject& object, const btVector3& min, const btVector3& max) {
  _broadphase.setAabb(object.getBroadphaseHandle(), min, max, _world.getDispatcher());
}

void CollisionSpace::Add(btCollisionObject& object, int layer) {
  _world.addCollisionObject(&object, -1, -1);
  if (layer < 0 || layer >= 32) return;
  std::vector<btCollisionObject*>& objects = _layerObjects[static_cast<std::size_t>(layer)];
  object.setUserIndex3(static_cast<int>(objects.size()));  // where it is listed, for Remove
  objects.push_back(&object);
  _layers |= common::MaskOfLayer(layer);
}

void CollisionSpace::ReserveLayer(int layer, std::size_t count) {
  if (layer >= 0 && layer < 32) _layerObjects[static_cast<std::size_t>(layer)].reserve(count);
}

void CollisionSpace::ReserveObjects(std::size_t count) {
  btCollisionObjectArray& objects = _world.getCollisionObjectArray();
  if (objects.capacity() < static_cast<int>(count)) objects.reserve(static_cast<int>(count));
}

void CollisionSpace::ReservePairs(std::size_t count) {
  // Bullet's pair cache grows its pair list and hash table together, a doubling at a time, and
  // only when a pair is added to a full list; the list alone cannot be given room from outside
  // (the hash is sized from its capacity when it grows). Pairs of stand-in proxies added and
  // taken away again leave the room behind; the real pairs stay where they were, as every
  // stand-in pair lies past them and a removal moves only the last pair into its place.
  btOverlappingPairCache& cache = *_broadphase.getOverlappingPairCache();
  const int have = cache.getNumOverlappingPairs();
  const int want = static_cast<int>(std::min<std::size_t>(count, std::numeric_limits<int>::max() / 4));
  const int capacity = cache.getOverlappingPairArray().capacity();
  if (capacity >= want || want <= have) return;
  // The list doubles when a pair is added to it full: the room it reaches is the first
  // doubling of its capacity that holds `want`, and it gets there once one pair more than half
  // of that is in it. Stand-ins beyond those would only be hashed and found again.
  int room = std::max(capacity, 1);
  while (room < want) room *= 2;
  const int standIns = room / 2 + 1 - have;
  // Every two of n proxies make a pair: n(n - 1)/2 pairs from a few dozen proxies.
  std::size_t proxyCount = 2;
  while (proxyCount * (proxyCount - 1) / 2 < static_cast<std::size_t>(standIns)) ++proxyCount;
  std::vector<btBroadphaseProxy> proxies(proxyCount);
  for (std::size_t i = 0; i < proxies.size(); ++i) {
    // Real proxies number from 1 up; -1 stands for "no proxy" in Bullet's pair sorting.
    proxies[i].m_uniqueId = -2 - static_cast<int>(i);
    proxies[i].m_collisionFilterGroup = -1;
    proxies[i].m_collisionFilterMask = -1;
  }
  const auto eachStandIn = [&](auto&& action) {
    int made = 0;
    for (std::size_t a = 0; a < proxies.size(); ++a)
      for (std::size_t b = a + 1; b < proxies.size() && made < standIns; ++b, ++made) action(proxies[a], proxies[b]);
  };
  btOverlapFilterCallback* filter = cache.getOverlapFilterCallback();
  cache.setOverlapFilterCallback(nullptr);  // ours reads the objects stand-ins do not have
  eachStandIn([&](btBroadphaseProxy& a, btBroadphaseProxy& b) { cache.addOverlappingPair(&a, &b); });
  eachStandIn([&](btBroadphaseProxy& a, btBroadphaseProxy& b) { cache.removeOverlappingPair(&a, &b, nullptr); });
  cache.setOverlapFilterCallback(filter);
}

void CollisionSpace::Remove(btCollisionObject& object, int layer) {
  _world.removeCollisionObject(&object);
  if (layer < 0 || layer >= 32) return;
  std::vector<btCollisionObject*>& objects = _layerObjects[static_cast<std::size_t>(layer)];
  const auto listed = static_cast<std::size_t>(object.getUserIndex3());
  if (listed < objects.size() && objects[listed] == &object) {
    objects[listed] = objects.back();
    objects[listed]->setUserIndex3(static_cast<int>(listed));
    objects.pop_back();
  }
  if (objects.empty()) _layers &= ~common::MaskOfLayer(layer);
}

int CollisionSpace::CountOf(common::LayerMask mask) const {
  int count = 0;
  for (common::LayerMask layers = mask & _layers; layers != 0; layers &= layers - 1)
    count += static_cast<int>(_layerObjects[static_cast<std::size_t>(std::countr_zero(layers))].size());
  return count;
}

}  // namespace engine::physics
