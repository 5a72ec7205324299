#pragma once

#include <array>

#include "engine/render/Mesh.h"

namespace engine::render {

// Which arrays of one mesh changed since a renderer last copied them, told by the mesh's
// per-stream versions; the renderer's copy of a mesh keeps one, so it sends only those.
class MeshStreamTracker {
 public:
  static constexpr unsigned Bit(MeshStream stream) { return 1u << static_cast<unsigned>(stream); }
  static constexpr unsigned kAllStreams = (1u << kMeshStreamCount) - 1u;

  // True while nothing of the mesh changed since the last TakeChanged.
  bool IsCurrent(const Mesh& mesh) const { return _taken && mesh.Version() == _version; }
  // The streams (Bit values) that changed since the last call, every stream on the first;
  // from now on the mesh's current versions count as copied.
  unsigned TakeChanged(const Mesh& mesh);

 private:
  bool _taken = false;
  unsigned _version = 0;
  std::array<unsigned, kMeshStreamCount> _streamVersions{};
};

}  // namespace engine::render
