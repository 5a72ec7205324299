#include "engine/physics/MeshCollider.h"

#include <utility>

namespace engine::physics {

MeshCollider::MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : _mesh(std::move(mesh)) {}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  if (mesh == _mesh) return;
  _mesh = std::move(mesh);
  MarkShapeChanged();
}

}  // namespace engine::physics
