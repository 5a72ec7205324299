/*
 * Compares a mesh's stream versions with those kept from the previous call and returns the
 * differing streams as bits; the first call reports every stream, whatever the versions.
 */
#include "engine/render/MeshStreamTracker.h"

namespace engine::render {

unsigned MeshStreamTracker::TakeChanged(const Mesh& mesh) {
  unsigned changed = _taken ? 0u : kAllStreams;
  for (int i = 0; i < kMeshStreamCount; ++i) {
    const auto stream = static_cast<MeshStream>(i);
    const unsigned version = mesh.StreamVersion(stream);
    if (version != _streamVersions[static_cast<std::size_t>(i)]) changed |= Bit(stream);
    _streamVersions[static_cast<std::size_t>(i)] = version;
  }
  _version = mesh.Version();
  _taken = true;
  return changed;
}

}  // namespace engine::render
