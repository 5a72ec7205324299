#pragma once

#include "engine/physics/Collider.h"

namespace engine::physics {

// A sphere centred on Centre(); the largest axis of the object's overall scale multiplies the
// radius, so it stays a sphere under any scale.
class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, bool trigger = false);

  // Editor-set fields: those of Collider, then "radius".
  static void DescribeFields(assets::FieldList<SphereCollider>& fields);

  ColliderShape Shape() const override { return ColliderShape::Sphere; }

  float Radius() const { return _radius; }
  void SetRadius(float radius);

 private:
  float _radius = 0.5f;
};

}  // namespace engine::physics
