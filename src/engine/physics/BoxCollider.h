#pragma once

#include "common/Vec3.h"
#include "engine/physics/Collider.h"

namespace engine::physics {

// A box centred on Centre(), with the full edge lengths Size() in the object's own axes;
// the object's overall scale multiplies it.
class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const common::Vec3& size, bool trigger = false);

  // Editor-set fields: those of Collider, then "size" [x, y, z].
  static void DescribeFields(assets::FieldList<BoxCollider>& fields);

  ColliderShape Shape() const override { return ColliderShape::Box; }

  const common::Vec3& Size() const { return _size; }
  void SetSize(const common::Vec3& size);

 private:
  common::Vec3 _size = common::Vec3::One();
};

}  // namespace engine::physics
