/*
 * Settles which mesh a collider uses: one already set wins, else the primitive's name is resolved
 * on creation, through the same setter that later swaps use.
 */
#include "engine/physics/MeshCollider.h"

#include <utility>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine::physics {

MeshCollider::MeshCollider(std::shared_ptr<const CollisionMesh> mesh) : _mesh(std::move(mesh)) {}

void MeshCollider::DescribeFields(assets::FieldList<MeshCollider>& fields) {
  fields.Inherit<Collider>().Field("mesh", &MeshCollider::_mesh).Field("primitive", &MeshCollider::_primitive);
}

void MeshCollider::OnCreated() {
  if (_mesh) return;
  if (!_primitive.empty()) {
    SetMesh(CollisionMesh::Primitive(_primitive));
    if (!_mesh)
      core::Log::Error("The mesh collider on \"" + Object().Path() + "\" names an unknown primitive \"" + _primitive +
                       "\"; it collides with nothing");
  }
}

void MeshCollider::SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
  // Compares pointers, not contents: setting the same mesh again marks no shape change, while an
  // equal copy does.
  if (mesh == _mesh) return;
  _mesh = std::move(mesh);
  MarkShapeChanged();
}

}  // namespace engine::physics
