#pragma once

#include <memory>
#include <unordered_map>

#include "render/GpuMesh.h"

namespace engine::render {
class Mesh;
}

namespace render {

// GL copies of the engine meshes being drawn, one per mesh, made on first sight and kept in
// step with the mesh's version. A copy whose mesh no longer exists is dropped by Sweep, so
// the cut-off tails of a finished level do not pile up in GPU memory.
class GpuMeshCache {
 public:
  // The up-to-date copy of `mesh`.
  GpuMesh& Get(const std::shared_ptr<const engine::render::Mesh>& mesh);
  // Drops the copies of meshes that were freed.
  void Sweep();
  void Clear() { _entries.clear(); }
  std::size_t Size() const { return _entries.size(); }

 private:
  struct Entry {
    std::weak_ptr<const engine::render::Mesh> mesh;
    std::unique_ptr<GpuMesh> gpu;
  };
  std::unordered_map<const engine::render::Mesh*, Entry> _entries;
};

}  // namespace render
