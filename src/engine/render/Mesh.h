#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "common/Vec2.h"
#include "common/Vec3.h"
#include "engine/render/Bounds.h"
#include "engine/render/IMeshSource.h"
#include "engine/render/VertexAttributeDescriptor.h"

namespace engine::render {

// The arrays of a mesh that a renderer copies separately.
enum class MeshStream { Positions, Normals, UVs, Indices };
inline constexpr int kMeshStreamCount = 4;

// Geometry for drawing: vertex positions with optional normals and texture coordinates of
// channel 0, one sub-mesh of triangles, and axis-aligned bounds in the mesh's own space.
//
// A mesh is a plain object shared through std::shared_ptr between its owner (who fills it)
// and the mesh holders that show it. Refilling it with the same sizes reuses its storage, so
// a mesh rebuilt every frame allocates nothing after the first fill. An owner whose shape
// changes every frame may mark the mesh stale instead of refilling it (MarkStale): the mesh
// asks the owner to refill it when it is next read, so a mesh nobody looks at is never made.
//
// Invariants: every attribute array present in the layout has VertexCount() entries, and
// every triangle index is below VertexCount(). Calls that would break them throw and leave
// the mesh unchanged. A triangle (a, b, c) faces the side that (b - a) x (c - a) points to.
class Mesh {
 public:
  static constexpr int kMaxAttributes = 3;

  explicit Mesh(std::string name = "Mesh");

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  // Sets the vertex count and the layout. Position (Float32 x 3) is required; Normal
  // (Float32 x 3) and TexCoord0 (Float32 x 2) are optional; all in stream 0. Arrays of
  // attributes left out of the layout are dropped; triangles are dropped when the vertex
  // count changes. Throws std::invalid_argument for an unsupported layout.
  void SetVertexBufferParams(int vertexCount, std::span<const VertexAttributeDescriptor> layout);
  // Writes `count` positions, data[dataStart...] to vertices [meshStart...] of `stream`.
  // Throws std::out_of_range when either range does not fit.
  void SetVertexBufferData(std::span<const common::Vec3> data, int dataStart, int meshStart, int count,
                           int stream = 0);
  // The positions to write in place, for an owner that makes them itself once
  // SetVertexBufferParams has set their number: the copy through SetVertexBufferData is
  // saved. The mesh counts as changed (pending normals are worked out first, from the
  // positions as they were); the span lasts until the vertex count changes.
  std::span<common::Vec3> EditPositions();
  // Replaces the positions; a changed count also drops normals, uvs and triangles.
  void SetVertices(std::span<const common::Vec3> positions);
  // One pair per vertex; adds TexCoord0 to the layout. Only channel 0 exists.
  void SetUVs(int channel, std::span<const common::Vec2> uvs);
  // One normal per vertex; adds Normal to the layout.
  void SetNormals(std::span<const common::Vec3> normals);
  // Three indices per triangle, each below VertexCount(). Only sub-mesh 0 exists.
  void SetTriangles(std::span<const int> triangles, int subMesh = 0);
  // Per-vertex normals from the triangles: the area-weighted sum of the faces around each
  // vertex, normalised. Vertices of no triangle (or only degenerate ones) get a zero normal.
  // They are worked out when first read (the renderer reads them; a headless run never
  // does), always from the positions and triangles the mesh had at this call.
  void RecalculateNormals();
  // The same with the normals asked of `source` for its build `build` when first read; they
  // come from the faces as above when the source is gone or no longer holds that build.
  void RecalculateNormals(std::weak_ptr<const IMeshSource> source, unsigned build);
  // Bounds of all vertex positions; zero-sized at the origin for an empty mesh.
  void RecalculateBounds();
  // Takes bounds its owner gathered while making the positions, in place of a second pass
  // over them; they should be what RecalculateBounds would give.
  void SetBounds(const Bounds& bounds);
  // Empties everything; the storage is kept for the next fill.
  void Clear();
  // Makes room for `vertexCount` vertices of every attribute and `indexCount` triangle
  // indices, so that filling the mesh up to those sizes allocates nothing. Changes no data.
  void Reserve(int vertexCount, std::size_t indexCount);
  // Says that the arrays no longer show `source`'s shape: the source refills the mesh
  // (IMeshSource::FillMesh) just before anything of it is next read or changed, however
  // often it was marked stale in between. Nothing is refilled once the source is gone. A copy
  // made while stale is stale too and asks the same source; a stale mesh is never const
  // itself (readers see it through const, and the refill writes it).
  void MarkStale(std::weak_ptr<IMeshSource> source);
  // A refill is pending; asking reads nothing, so it does not refill.
  bool IsStale() const { return _stale; }

  int VertexCount() const {
    Settle();
    return static_cast<int>(_positions.size());
  }
  std::span<const VertexAttributeDescriptor> Layout() const {
    Settle();
    return {_layout.data(), _layoutSize};
  }
  bool HasAttribute(VertexAttribute attribute) const;

  std::span<const common::Vec3> Positions() const {
    Settle();
    return _positions;
  }
  // Empty unless the layout has normals.
  std::span<const common::Vec3> Normals() const;
  // Empty unless the layout has texture coordinates of the channel.
  std::span<const common::Vec2> UVs(int channel = 0) const;
  std::span<const int> Triangles(int subMesh = 0) const;
  int SubMeshCount() const { return 1; }
  const Bounds& GetBounds() const {
    Settle();
    return _bounds;
  }

  // Changes with every modification, so a renderer can tell when to upload again.
  unsigned Version() const {
    Settle();
    return _version;
  }
  // Changes whenever that array is written, resized, dropped or added, so a renderer copies
  // only the arrays that changed: a body that moves rewrites its positions (and so its
  // normals) every frame, its texture coordinates and triangles only when it grows or shrinks.
  unsigned StreamVersion(MeshStream stream) const {
    Settle();
    return _streamVersions[static_cast<std::size_t>(stream)];
  }

 private:
  void CheckSubMesh(int subMesh) const;
  void AddAttribute(const VertexAttributeDescriptor& descriptor);
  void RemoveAttribute(VertexAttribute attribute);
  void ResizeVertexArrays(int vertexCount);
  void ComputeNormals() const;
  // Works out pending normals before the positions or triangles they come from change.
  void SettleNormals() const {
    if (_normalsPending) ComputeNormals();
  }
  // Has the pending refill done before anything is read or changed.
  void Settle() const {
    if (_stale) Refill();
  }
  void Refill() const;
  void Touch() { ++_version; }
  void Touch(MeshStream stream) {
    ++_streamVersions[static_cast<std::size_t>(stream)];
    ++_version;
  }
  void TouchAll() {
    for (unsigned& version : _streamVersions) ++version;
    ++_version;
  }
  std::string Describe() const;

  std::string _name;
  std::array<VertexAttributeDescriptor, kMaxAttributes> _layout{};
  std::size_t _layoutSize = 0;
  std::vector<common::Vec3> _positions;
  mutable std::vector<common::Vec3> _normals;
  mutable bool _normalsPending = false;  // RecalculateNormals was asked for, not yet worked out
  mutable std::weak_ptr<const IMeshSource> _normalsSource;  // who gives the pending normals, if anyone
  unsigned _normalsBuild = 0;
  mutable bool _stale = false;                     // MarkStale was called, the refill not yet done
  mutable std::weak_ptr<IMeshSource> _fillSource;  // who refills the mesh then
  std::vector<common::Vec2> _uv0;
  std::vector<int> _triangles;
  Bounds _bounds;
  unsigned _version = 0;
  std::array<unsigned, kMeshStreamCount> _streamVersions{};
};

}  // namespace engine::render
