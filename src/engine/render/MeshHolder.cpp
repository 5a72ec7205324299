#include "engine/render/MeshHolder.h"

#include "engine/assets/Reflection.h"

namespace engine::render {

void MeshHolder::DescribeFields(assets::FieldList<MeshHolder>& f) { f.Field("primitive", &MeshHolder::_primitive); }

const std::shared_ptr<const Mesh>& MeshHolder::GetMesh() const {
  // Resolved on first use: fields are read before any callback, in whatever order.
  if (_mesh == nullptr && _primitive != PrimitiveShape::None) _mesh = Primitives::Shared(_primitive);
  return _mesh;
}

void MeshHolder::SetMesh(std::shared_ptr<const Mesh> mesh) {
  _mesh = std::move(mesh);
  _primitive = PrimitiveShape::None;
}

}  // namespace engine::render
