#include "render/GpuMeshCache.h"

#include "engine/render/Mesh.h"

namespace render {

GpuMesh& GpuMeshCache::Get(const std::shared_ptr<const engine::render::Mesh>& mesh) {
  auto it = _entries.find(mesh.get());
  // A freed mesh's address can be reused by a new one: the weak link tells them apart.
  if (it != _entries.end() && it->second.mesh.expired()) {
    _entries.erase(it);
    it = _entries.end();
  }
  if (it == _entries.end()) it = _entries.emplace(mesh.get(), Entry{mesh, std::make_unique<GpuMesh>()}).first;
  GpuMesh& gpu = *it->second.gpu;
  gpu.Sync(*mesh);
  return gpu;
}

void GpuMeshCache::Sweep() {
  std::erase_if(_entries, [](const auto& entry) { return entry.second.mesh.expired(); });
}

}  // namespace render
