#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine::render {

// Holds the mesh that the MeshDrawer on the same object draws. The holder only shares the
// mesh; whoever fills the mesh keeps its own (non-const) pointer to it.
class MeshHolder : public core::Component {
 public:
  MeshHolder() = default;
  explicit MeshHolder(std::shared_ptr<const Mesh> mesh) : _mesh(std::move(mesh)) {}

  const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }
  void SetMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }

 private:
  std::shared_ptr<const Mesh> _mesh;
};

}  // namespace engine::render
