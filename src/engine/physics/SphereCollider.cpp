/*
 * Builds a sphere collider and keeps its radius, calling MarkShapeChanged when SetRadius brings a
 * new value.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/assets/Reflection.h"

namespace engine::physics {

SphereCollider::SphereCollider(float radius, bool trigger) : _radius(radius) { SetTrigger(trigger); }

void SphereCollider::DescribeFields(assets::FieldList<SphereCollider>& fields) {
  fields.Inherit<Collider>().Field("radius", &SphereCollider::_radius).Range(assets::FieldRange::AtLeast(0));
}

void SphereCollider::SetRadius(float radius) {
  // Setting the radius already held returns early, so no shape change is marked.
  if (radius == _radius) return;
  _radius = radius;
  MarkShapeChanged();
}

}  // namespace engine::physics
