#include "engine/physics/SphereCollider.h"

namespace engine::physics {

SphereCollider::SphereCollider(float radius, bool trigger) : _radius(radius) { SetTrigger(trigger); }

void SphereCollider::SetRadius(float radius) {
  if (radius == _radius) return;
  _radius = radius;
  MarkShapeChanged();
}

}  // namespace engine::physics
