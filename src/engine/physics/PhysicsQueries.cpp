// Ray casts and box overlaps of PhysicsWorld.
#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeOverlap.h"
#include "engine/physics/ShapeRays.h"

namespace engine::physics {

namespace {

// Longer rays lose all precision in single floats; nothing in a level is this far away.
constexpr float kMaxRayLength = 1.0e6f;

btVector3 ToBullet(const common::Vec3& v) { return {v.x, v.y, v.z}; }
common::Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Bullet reports a scaled mesh's normal as if it were unscaled; a normal transforms by the
// inverse scale.
btVector3 SurfaceNormal(const ColliderRecord& record, const btVector3& reported) {
  if (record.collider->Shape() != ColliderShape::Mesh || record.shape == nullptr) return reported;
  const btVector3& scale = record.shape->getLocalScaling();
  if (scale.x() == 0.0f || scale.y() == 0.0f || scale.z() == 0.0f) return reported;
  const btMatrix3x3& basis = record.object->getWorldTransform().getBasis();
  const btVector3 local = (basis.transpose() * reported) / scale;
  return basis * local;
}

// Nearest accepted hit against a mesh, by Bullet's own triangle ray test. Only hits nearer
// than the fraction it starts with are taken.
class NearestMeshHit final : public btCollisionWorld::RayResultCallback {
 public:
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  btVector3 normal{0, 0, 0};
};

// Keeps the nearest accepted hit of the broadphase leaves it is shown: boxes and spheres by
// the exact tests, meshes by Bullet's. Of equally near hits the first shown wins.
class NearestRayHit {
 public:
  NearestRayHit(const PhysicsWorld::Impl& impl, const btVector3& from, const btVector3& to, common::LayerMask mask,
                TriggerRule triggers)
      : _impl(impl), _from(from), _to(to), _mask(mask), _triggers(triggers) {
    const btVector3 direction = (to - from).normalized();
    for (int axis = 0; axis < 3; ++axis) {
      _directionInverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
      _signs[axis] = _directionInverse[axis] < 0;
    }
    _lambdaMax = direction.dot(to - from);
  }

  // Whether the segment meets the leaf's box, by Bullet's own test of a broadphase ray.
  bool Reaches(const btDbvtNode& leaf) const {
    const btVector3 bounds[2] = {leaf.volume.Mins(), leaf.volume.Maxs()};
    btScalar enter = 1;
    return btRayAabb2(_from, _directionInverse, _signs, bounds, enter, 0, _lambdaMax);
  }

  void Visit(const btCollisionObject& object) {
    const int run = RunOfUserIndex(object.getUserIndex());
    if (run < 0) {
      Test(&object);
      return;
    }
    for (const int slot : _impl.runs[static_cast<std::size_t>(run)].members)
      Test(_impl.records[static_cast<std::size_t>(slot)].object.get());
  }

  const ShapeRayHit& Best() const { return _best; }
  const ColliderRecord* hitRecord = nullptr;

 private:
  void Test(const btCollisionObject* object) {
    const ColliderRecord* record = _impl.RecordOf(object);
    if (record == nullptr || !_impl.IsQueryable(*record, _mask, _triggers)) return;
    const btCollisionShape& shape = *object->getCollisionShape();
    const btTransform& placement = object->getWorldTransform();
    switch (shape.getShapeType()) {
      case BOX_SHAPE_PROXYTYPE:
        if (SegmentHitsBox(_from, _to, placement, static_cast<const btBoxShape&>(shape).getImplicitShapeDimensions(),
                           _best))
          hitRecord = record;
        break;
      case SPHERE_SHAPE_PROXYTYPE:
        if (SegmentHitsSphere(_from, _to, placement.getOrigin(), static_cast<const btSphereShape&>(shape).getRadius(),
                              _best))
          hitRecord = record;
        break;
      default: {
        NearestMeshHit mesh;
        mesh.m_closestHitFraction = _best.fraction;
        btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), _from),
                                        btTransform(btQuaternion::getIdentity(), _to),
                                        const_cast<btCollisionObject*>(object), &shape, placement, mesh);
        if (mesh.m_collisionObject == nullptr) break;
        _best.fraction = mesh.m_closestHitFraction;
        _best.normal = SurfaceNormal(*record, mesh.normal);
        hitRecord = record;
      }
    }
  }

  const PhysicsWorld::Impl& _impl;
  btVector3 _from;
  btVector3 _to;
  common::LayerMask _mask;
  TriggerRule _triggers;
  btVector3 _directionInverse;
  unsigned int _signs[3] = {0, 0, 0};
  btScalar _lambdaMax = 0;
  ShapeRayHit _best;
};

constexpr int kMinimumStack = 64;  // deeper trees grow it once
// Relative to the coordinates and length of a ray: a thousand times the rounding of its test.
constexpr btScalar kSegmentBoxSlack = 1e-4f;

// Shows `visit` the leaves of a space's broadphase whose box reaches `box`, in the order of
// Bullet's own tree walks: the tree of moving colliders first, in each tree a node's second
// child before its first.
template <typename Visit>
void WalkLeavesReaching(btDbvtBroadphase& broadphase, const btDbvtVolume& box,
                        btAlignedObjectArray<const btDbvtNode*>& stack, Visit&& visit) {
  // Only the slots below the walk's depth are read: growing need not fill the new ones.
  if (stack.size() < kMinimumStack) stack.resizeNoInitialize(kMinimumStack);
  for (const btDbvt& tree : broadphase.m_sets) {
    if (tree.m_root == nullptr) continue;
    int depth = 0;
    stack[depth++] = tree.m_root;
    while (depth > 0) {
      const btDbvtNode* node = stack[--depth];
      if (!Intersect(node->volume, box)) continue;
      if (node->isleaf()) {
        visit(*node);
        continue;
      }
      if (depth + 2 > stack.size()) stack.resizeNoInitialize(2 * stack.size());
      stack[depth++] = node->childs[0];
      stack[depth++] = node->childs[1];
    }
  }
}

const btCollisionObject& ObjectOf(const btDbvtNode& leaf) {
  return *static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf.data)->m_clientObject);
}

// Shows `nearest` the leaves that Bullet's own ray walk would hand it, in the same order, and
// only those whose box passes Bullet's ray test. Bullet runs that test on every node on the
// way; a node's test cannot pass where its parent's failed, so the walk here only prunes with
// the segment's box, made a little larger than any rounding of that test could reach, and
// runs the test itself at the leaves.
void WalkRay(btDbvtBroadphase& broadphase, const btDbvtVolume& segmentBox, btAlignedObjectArray<const btDbvtNode*>& stack,
             NearestRayHit& nearest) {
  WalkLeavesReaching(broadphase, segmentBox, stack, [&nearest](const btDbvtNode& leaf) {
    if (nearest.Reaches(leaf)) nearest.Visit(ObjectOf(leaf));
  });
}

// The segment's box, grown by far more than the rounding of a ray test over its length and at
// its distance from the origin.
btDbvtVolume SegmentBox(const btVector3& from, const btVector3& to) {
  const btVector3 min(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::min(from.z(), to.z()));
  const btVector3 max(std::max(from.x(), to.x()), std::max(from.y(), to.y()), std::max(from.z(), to.z()));
  btVector3 reach = max.absolute();
  reach.setMax(min.absolute());
  const btVector3 length = max - min;
  const btScalar slack = kSegmentBoxSlack * (1 + reach[reach.maxAxis()] + length[length.maxAxis()]);
  const btVector3 grow(slack, slack, slack);
  return btDbvtVolume::FromMM(min - grow, max + grow);
}

// Collects the slots of the colliders behind the broadphase leaves that a box reaches. Of a
// run, only the members of a layer in the mask whose own box reaches the query's are worth
// the exact test: a shape lies inside its box.
class LeafCollector {
 public:
  LeafCollector(const PhysicsWorld::Impl& impl, std::vector<int>& out, common::LayerMask mask, const btVector3& min,
                const btVector3& max)
      : _impl(impl), _out(out), _mask(mask), _min(min), _max(max) {}

  void Take(const btCollisionObject& object) {
    const int index = object.getUserIndex();
    const int run = RunOfUserIndex(index);
    if (run < 0) {
      _out.push_back(index);
      return;
    }
    const ColliderRun& shared = _impl.runs[static_cast<std::size_t>(run)];
    if ((_mask & common::MaskOfLayer(shared.layer)) == 0) return;
    for (const int slot : shared.members) {
      const ColliderRecord& member = _impl.records[static_cast<std::size_t>(slot)];
      if (TestAabbAgainstAabb2(member.boxMin, member.boxMax, _min, _max)) _out.push_back(slot);
    }
  }

 private:
  const PhysicsWorld::Impl& _impl;
  std::vector<int>& _out;
  common::LayerMask _mask;
  btVector3 _min;
  btVector3 _max;
};

// Below this many objects on the query's layers, a space's lists of them are cheaper to look
// through than its trees, which hold every layer.
constexpr int kScanLayersBelow = 48;

// Hands the collector every object of the space whose broadphase leaf the bounds reach: those
// of the trees' walk, in another order (which the caller's sort by registration undoes).
void CollectLeaves(CollisionSpace& space, common::LayerMask mask, const btDbvtVolume& bounds,
                   btAlignedObjectArray<const btDbvtNode*>& stack, LeafCollector& collector) {
  if (space.CountOf(mask) < kScanLayersBelow) {
    for (common::LayerMask layers = mask; layers != 0; layers &= layers - 1)
      for (const btCollisionObject* object : space.ObjectsOn(std::countr_zero(layers))) {
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(object->getBroadphaseHandle())->leaf;
        if (Intersect(leaf->volume, bounds)) collector.Take(*object);
      }
    return;
  }
  WalkLeavesReaching(space.Broadphase(), bounds, stack, [&collector](const btDbvtNode& leaf) { collector.Take(ObjectOf(leaf)); });
}

// The box of a query, at its placement.
struct QueryBox {
  btTransform placement;
  btVector3 half;
};

// Whether the query box touches the collider.
bool Touches(PhysicsWorld::Impl& impl, const QueryBox& query, const ColliderRecord& record) {
  const btTransform& placement = record.object->getWorldTransform();
  switch (record.collider->Shape()) {
    case ColliderShape::Box:
      return BoxesOverlap(query.placement, query.half, placement,
                          static_cast<const btBoxShape&>(*record.shape).getImplicitShapeDimensions());
    case ColliderShape::Sphere:
      return BoxOverlapsSphere(query.placement, query.half, placement.getOrigin(),
                               static_cast<const btSphereShape&>(*record.shape).getRadius());
    case ColliderShape::Mesh:
      // Bullet's pair test needs the query as one of its objects.
      impl.queryBox.setImplicitShapeDimensions(query.half);
      impl.queryObject.setWorldTransform(query.placement);
      return ShapesTouch(impl.spaces[kContactSpace]->World(), impl.queryObject, *record.object);
  }
  return false;
}

}  // namespace

bool PhysicsWorld::CastRay(const common::Vec3& origin, const common::Vec3& direction, float maxDistance,
                           common::LayerMask mask, RayHit& outHit, TriggerRule triggers) {
  outHit.hit = false;
  const common::Vec3 unit = common::Normalize(direction);
  if (unit == common::Vec3::Zero() || !(maxDistance > 0.0f) || mask == 0) return false;
  const float length = std::min(maxDistance, kMaxRayLength);

  Impl& impl = *_impl;
  impl.SyncForQuery(mask);
  const btVector3 from = ToBullet(origin);
  const btVector3 to = ToBullet(origin + unit * length);
  // The callback keeps the nearest hit across both spaces.
  NearestRayHit nearest(impl, from, to, mask, triggers);
  const btDbvtVolume segmentBox = SegmentBox(from, to);
  for (auto& space : impl.spaces)
    if (space->HasAnyOf(mask)) WalkRay(space->Broadphase(), segmentBox, impl.treeStack, nearest);
  const ColliderRecord* record = nearest.hitRecord;
  if (record == nullptr) return false;

  outHit.hit = true;
  outHit.distance = nearest.Best().fraction * length;
  outHit.point = origin + unit * outHit.distance;
  outHit.normal = common::Normalize(FromBullet(nearest.Best().normal));
  outHit.collider = record->collider;
  return true;
}

bool PhysicsWorld::CastRay(const common::Vec3& origin, const common::Vec3& direction, float maxDistance,
                           common::LayerMask mask, TriggerRule triggers) {
  RayHit ignored;
  return CastRay(origin, direction, maxDistance, mask, ignored, triggers);
}

int PhysicsWorld::OverlapBox(const common::Vec3& centre, const common::Vec3& halfExtents,
                             const common::Quat& orientation, std::span<core::Handle<Collider>> out,
                             common::LayerMask mask, TriggerRule triggers) {
  if (out.empty() || mask == 0) return 0;
  Impl& impl = *_impl;
  impl.SyncForQuery(mask);

  const common::Quat q = orientation.Normalized();
  const QueryBox query{btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(centre)),
                       btVector3(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z))};
  btVector3 aabbMin;
  btVector3 aabbMax;
  // What the query box shape (without margin) reports as its bounds.
  btTransformAabb(query.half, impl.queryBox.getMargin(), query.placement, aabbMin, aabbMax);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);

  impl.candidates.clear();
  LeafCollector collector(impl, impl.candidates, mask, aabbMin, aabbMax);
  for (auto& space : impl.spaces)
    if (space->HasAnyOf(mask)) CollectLeaves(*space, mask, bounds, impl.treeStack, collector);

  // Every touching collider is found before the first out.size() are chosen, in the order
  // they registered: the answer must not depend on how the broadphase trees happen to be
  // shaped, which follows from the order colliders moved in.
  std::size_t touching = 0;
  for (const int slot : impl.candidates) {
    const ColliderRecord* record = slot >= 0 && slot < static_cast<int>(impl.records.size())
                                       ? &impl.records[static_cast<std::size_t>(slot)]
                                       : nullptr;
    if (record == nullptr || !impl.IsQueryable(*record, mask, triggers)) continue;
    if (!Touches(impl, query, *record)) continue;
    impl.candidates[touching++] = slot;
  }
  const auto found = impl.candidates.begin() + static_cast<std::ptrdiff_t>(touching);
  const auto kept = impl.candidates.begin() + static_cast<std::ptrdiff_t>(std::min(touching, out.size()));
  std::partial_sort(impl.candidates.begin(), kept, found, [&impl](int a, int b) {
    return impl.records[static_cast<std::size_t>(a)].serial < impl.records[static_cast<std::size_t>(b)].serial;
  });
  int written = 0;
  for (auto slot = impl.candidates.begin(); slot != kept; ++slot)
    out[static_cast<std::size_t>(written++)] = impl.records[static_cast<std::size_t>(*slot)].collider;
  return written;
}

}  // namespace engine::physics
