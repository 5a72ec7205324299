#pragma once

#include <span>

#include "common/Vec3.h"

namespace engine::render {

class Mesh;

// An owner that makes a mesh's arrays from a shape of its own (a tube from its rings) and
// hands them over only when they are wanted. Both are asked lazily, when the mesh is next
// read: a headless run, where nothing reads meshes, never pays for them.
class IMeshSource {
 public:
  virtual ~IMeshSource() = default;
  // Writes one unit normal per vertex of the mesh made by `build` and returns true; false
  // when the source no longer holds that build (the mesh then sums its faces). Asked when
  // the normals are first read after Mesh::RecalculateNormals(source, build).
  virtual bool WriteNormals(unsigned /*build*/, std::span<common::Vec3> /*out*/) const { return false; }
  // Refills `mesh`, which this source marked stale (Mesh::MarkStale), from what it holds
  // now. Called once, just before anything of the mesh is read or changed; the mesh counts
  // as current while this runs, so the source fills it through its ordinary calls.
  virtual void FillMesh(Mesh& /*mesh*/) {}
};

}  // namespace engine::render
