#pragma once

#include <memory>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine::render {

// Holds the mesh that the MeshDrawer on the same object draws. The holder only shares the
// mesh; whoever fills the mesh keeps its own (non-const) pointer to it. Content picks a
// built-in mesh with the "primitive" field; code gives any mesh with SetMesh.
class MeshHolder final : public core::Component {
 public:
  MeshHolder() = default;
  explicit MeshHolder(std::shared_ptr<const Mesh> mesh) : _mesh(std::move(mesh)) {}

  static void DescribeFields(assets::FieldList<MeshHolder>& f);

  // The mesh given, else the shared built-in mesh of the "primitive" field, else nullptr.
  const std::shared_ptr<const Mesh>& GetMesh() const;
  void SetMesh(std::shared_ptr<const Mesh> mesh);
  PrimitiveShape Primitive() const { return _primitive; }

 private:
  mutable std::shared_ptr<const Mesh> _mesh;
  PrimitiveShape _primitive = PrimitiveShape::None;
};

}  // namespace engine::render
