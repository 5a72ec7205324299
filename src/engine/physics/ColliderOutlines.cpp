// Debug outlines of PhysicsWorld's colliders.
#include <cmath>
#include <numbers>

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine::physics {

namespace {

common::Vec3 FromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Adds 12 lines: an edge is pushed just from the corner whose bit is clear, so each of the 3 bits
// gives 4 edges and none comes twice.
void AddBox(const btTransform& t, const btVector3& half, bool trigger, std::vector<DebugLine>& out) {
  btVector3 corners[8];
  // The bits of i choose the signs, 1 for x, 2 for y and 4 for z: corner 5 is (+x, -y, +z).
  for (int i = 0; i < 8; ++i)
    corners[i] = t * btVector3((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                               (i & 4) ? half.z() : -half.z());
  // Corners differing in exactly one bit share an edge.
  for (int i = 0; i < 8; ++i)
    for (const int bit : {1, 2, 4})
      if ((i & bit) == 0) out.push_back({FromBullet(corners[i]), FromBullet(corners[i | bit]), trigger});
}

// Draws three circles, one around each local axis, as 16 lines each.
void AddSphere(const btTransform& t, float radius, bool trigger, std::vector<DebugLine>& out) {
  constexpr int kSegments = 16;
  for (int axis = 0; axis < 3; ++axis) {
    btVector3 previous;
    // The end is included: step 0 just sets the starting point, and step 16 returns to it at a
    // full turn, closing the circle.
    for (int i = 0; i <= kSegments; ++i) {
      const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / kSegments;
      const float c = std::cos(angle) * radius;
      const float s = std::sin(angle) * radius;
      const btVector3 local = axis == 0 ? btVector3(0, c, s) : axis == 1 ? btVector3(c, 0, s) : btVector3(c, s, 0);
      const btVector3 point = t * local;
      if (i > 0) out.push_back({FromBullet(previous), FromBullet(point), trigger});
      previous = point;
    }
  }
}

void AddMesh(const btTransform& t, const CollisionMesh& mesh, const btVector3& scale, bool trigger,
             std::vector<DebugLine>& out) {
  const auto& v = mesh.Vertices();
  const auto& indices = mesh.Indices();
  const auto world = [&](int index) {
    const common::Vec3& p = v[static_cast<std::size_t>(index)];
    // The vertices are unscaled, so the scale is multiplied in per component, along the mesh's own
    // axes, before the transform places them.
    return FromBullet(t * (btVector3(p.x, p.y, p.z) * scale));
  };
  // Takes three indices at a time. An edge shared by two triangles is added twice, once from each.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const common::Vec3 a = world(indices[i]);
    const common::Vec3 b = world(indices[i + 1]);
    const common::Vec3 c = world(indices[i + 2]);
    out.push_back({a, b, trigger});
    out.push_back({b, c, trigger});
    out.push_back({c, a, trigger});
  }
}

}  // namespace

void PhysicsWorld::CollectOutlines(std::vector<DebugLine>& out) {
  Impl& impl = *_impl;
  // Must come before the loop, which reads transforms and shapes from the Bullet objects and not
  // from the colliders.
  impl.SyncIfChanged();
  for (const ColliderRecord& record : impl.records) {
    // Free slots have a null collider, and a record without a shape has nothing to draw.
    if (record.collider == nullptr || record.shape == nullptr) continue;
    const btTransform& t = record.object->getWorldTransform();
    const bool trigger = record.collider->IsTrigger();
    switch (record.collider->Shape()) {
      case ColliderShape::Box:
        // The casts in this switch rely on the record's Bullet shape matching the collider's
        // Shape(). Bullet stores a box's half extents less the collision margin, so the margin is
        // added back to get the full size.
        AddBox(t, static_cast<const btBoxShape&>(*record.shape).getHalfExtentsWithMargin(), trigger, out);
        break;
      case ColliderShape::Sphere:
        AddSphere(t, static_cast<const btSphereShape&>(*record.shape).getRadius(), trigger, out);
        break;
      case ColliderShape::Mesh:
        if (record.mesh) AddMesh(t, *record.mesh, record.shape->getLocalScaling(), trigger, out);
        break;
    }
  }
}

}  // namespace engine::physics
