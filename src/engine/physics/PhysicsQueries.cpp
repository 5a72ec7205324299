// Ray casts and box overlaps of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/ShapeOverlap.h"

namespace engine::physics {

namespace {

// Longer rays lose all precision in single floats; nothing in a level is this far away.
constexpr float kMaxRayLength = 1.0e6f;

btVector3 ToBullet(const common::Vec3& v) { return {v.x, v.y, v.z}; }
common::Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Nearest accepted hit; the filter runs on broadphase proxies, before any narrow test.
class NearestRayHit final : public btCollisionWorld::RayResultCallback {
 public:
  NearestRayHit(const PhysicsWorld::Impl& impl, common::LayerMask mask, TriggerRule triggers)
      : _impl(impl), _mask(mask), _triggers(triggers) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const ColliderRecord* record = _impl.RecordOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return record != nullptr && _impl.IsQueryable(*record, _mask, _triggers);
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
    if (m_collisionObject != nullptr && result.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = result.m_hitFraction;
    m_collisionObject = result.m_collisionObject;
    normal = normalInWorldSpace ? result.m_hitNormalLocal
                                : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
    return m_closestHitFraction;
  }

  btVector3 normal{0, 0, 0};

 private:
  const PhysicsWorld::Impl& _impl;
  common::LayerMask _mask;
  TriggerRule _triggers;
};

// Whether any contact point reports penetration or touching.
class TouchTest final : public btCollisionWorld::ContactResultCallback {
 public:
  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper*, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    if (point.getDistance() <= 0.0f) touching = true;
    return 0.0f;
  }
  bool touching = false;
};

// Collects the slots of the broadphase leaves that a box reaches.
class LeafCollector final : public btDbvt::ICollide {
 public:
  explicit LeafCollector(std::vector<int>& out) : _out(out) {}
  void Process(const btDbvtNode* leaf) override {
    const auto* proxy = static_cast<const btBroadphaseProxy*>(leaf->data);
    _out.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex());
  }

 private:
  std::vector<int>& _out;
};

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

// Whether the query box (impl.queryBox at impl.queryObject's placement) touches the collider.
bool Touches(PhysicsWorld::Impl& impl, const ColliderRecord& record) {
  const btTransform& queryPlacement = impl.queryObject.getWorldTransform();
  const btVector3 queryHalf = impl.queryBox.getImplicitShapeDimensions();
  const btTransform& placement = record.object->getWorldTransform();
  switch (record.collider->Shape()) {
    case ColliderShape::Box:
      return BoxesOverlap(queryPlacement, queryHalf, placement,
                          static_cast<const btBoxShape&>(*record.shape).getImplicitShapeDimensions());
    case ColliderShape::Sphere:
      return BoxOverlapsSphere(queryPlacement, queryHalf, placement.getOrigin(),
                               static_cast<const btSphereShape&>(*record.shape).getRadius());
    case ColliderShape::Mesh: {
      TouchTest touch;
      impl.spaces[kContactSpace]->World().contactPairTest(&impl.queryObject, record.object.get(), touch);
      return touch.touching;
    }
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
  NearestRayHit nearest(impl, mask, triggers);
  nearest.m_collisionFilterGroup = -1;
  nearest.m_collisionFilterMask = -1;
  // The callback keeps the nearest hit across both spaces.
  for (auto& space : impl.spaces)
    if (space->HasAnyOf(mask)) space->World().rayTest(from, to, nearest);
  const ColliderRecord* record = nearest.m_collisionObject != nullptr ? impl.RecordOf(nearest.m_collisionObject) : nullptr;
  if (record == nullptr) return false;

  outHit.hit = true;
  outHit.distance = nearest.m_closestHitFraction * length;
  outHit.point = origin + unit * outHit.distance;
  outHit.normal = common::Normalize(FromBullet(SurfaceNormal(*record, nearest.normal)));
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

  const btVector3 half(std::abs(halfExtents.x), std::abs(halfExtents.y), std::abs(halfExtents.z));
  impl.queryBox.setImplicitShapeDimensions(half);
  const common::Quat q = orientation.Normalized();
  impl.queryObject.setWorldTransform(btTransform(btQuaternion(q.x, q.y, q.z, q.w), ToBullet(centre)));
  btVector3 aabbMin;
  btVector3 aabbMax;
  impl.queryBox.getAabb(impl.queryObject.getWorldTransform(), aabbMin, aabbMax);
  const btDbvtVolume bounds = btDbvtVolume::FromMM(aabbMin, aabbMax);

  impl.candidates.clear();
  LeafCollector collector(impl.candidates);
  for (auto& space : impl.spaces) {
    if (!space->HasAnyOf(mask)) continue;
    for (btDbvt& tree : space->Broadphase().m_sets)
      if (tree.m_root != nullptr) tree.collideTVNoStackAlloc(tree.m_root, bounds, impl.treeStack, collector);
  }

  int written = 0;
  for (const int slot : impl.candidates) {
    const ColliderRecord* record = slot >= 0 && slot < static_cast<int>(impl.records.size())
                                       ? &impl.records[static_cast<std::size_t>(slot)]
                                       : nullptr;
    if (record == nullptr || !impl.IsQueryable(*record, mask, triggers)) continue;
    if (!Touches(impl, *record)) continue;
    out[static_cast<std::size_t>(written)] = record->collider;
    if (++written == static_cast<int>(out.size())) break;
  }
  return written;
}

}  // namespace engine::physics
