#pragma once

#include <span>

#include "common/Vec3.h"

namespace engine::render {

// An owner that knows the shape its mesh was made from and can give the vertex normals
// directly, cheaper than summing the faces (a tube from its rings). Asked lazily, when the
// normals are first read (see Mesh::RecalculateNormals).
class IMeshNormalsSource {
 public:
  virtual ~IMeshNormalsSource() = default;
  // Writes one unit normal per vertex of the mesh made by `build` and returns true; false
  // when the source no longer holds that build (the mesh then sums its faces).
  virtual bool WriteNormals(unsigned build, std::span<common::Vec3> out) const = 0;
};

}  // namespace engine::render
