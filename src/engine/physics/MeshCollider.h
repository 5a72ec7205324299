#pragma once

#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/CollisionMesh.h"

namespace engine::physics {

// A static triangle mesh for walkable geometry (roads, ramps, walls), in the object's own
// axes and scale, offset by Centre(). Without a mesh it takes no part in anything. Rays hit
// both faces of a triangle; the reported normal faces the ray's origin.
class MeshCollider : public Collider {
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const CollisionMesh> mesh);

  // Editor-set fields: those of Collider, then "mesh" (the resource path of a collision mesh
  // file, see CollisionMesh::Load) or "primitive" (a CollisionMesh::Primitive name such as
  // "Ramp", used on creation when there is no mesh).
  static void DescribeFields(assets::FieldList<MeshCollider>& fields);

  ColliderShape Shape() const override { return ColliderShape::Mesh; }

  const std::shared_ptr<const CollisionMesh>& Mesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh);

 protected:
  void OnCreated() override;

 private:
  std::shared_ptr<const CollisionMesh> _mesh;
  std::string _primitive;
};

}  // namespace engine::physics
