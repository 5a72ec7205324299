/*
 * Keeps a box collider's edge lengths; a real change through SetSize goes to MarkShapeChanged, so
 * the physics world hears of it, while an equal size costs nothing.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/assets/Reflection.h"

namespace engine::physics {

BoxCollider::BoxCollider(const common::Vec3& size, bool trigger) : _size(size) { SetTrigger(trigger); }

void BoxCollider::DescribeFields(assets::FieldList<BoxCollider>& fields) {
  fields.Inherit<Collider>().Field("size", &BoxCollider::_size).Range(assets::FieldRange::AtLeast(0));
}

void BoxCollider::SetSize(const common::Vec3& size) {
  if (size == _size) return;
  _size = size;
  MarkShapeChanged();
}

}  // namespace engine::physics
