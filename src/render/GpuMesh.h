#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/render/Mesh.h"
#include "engine/render/MeshStreamTracker.h"

namespace render {

// The GL copy of one engine mesh: a vertex array with a buffer per attribute and an index
// buffer. Uploading reuses the buffers: storage is reallocated only when the data outgrows
// it, otherwise the new data is written into the storage already there, so a mesh refilled
// every frame (the snake's body) costs no GL allocations once it has reached its size. Only
// the arrays whose stream version changed are sent again: a moving body sends its positions
// and normals each frame, its texture coordinates and triangles when its node count changes.
class GpuMesh {
 public:
  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Copies the streams of the mesh that changed since the last Sync (all of them the first time).
  void Sync(const engine::render::Mesh& mesh);
  // Draws the triangles with the vertex array bound; nothing for an empty mesh.
  void Draw() const;

  bool HasNormals() const { return _hasNormals; }
  bool HasUVs() const { return _hasUVs; }
  int IndexCount() const { return _indexCount; }
  // Times a buffer had to be (re)allocated; stays put while sizes do not grow.
  int StorageAllocations() const { return _storageAllocations; }
  // Times the stream was sent to GL.
  int Uploads(engine::render::MeshStream stream) const { return _uploads[static_cast<std::size_t>(stream)]; }
  // Bytes sent to GL buffers by this mesh, and by every GpuMesh of the process.
  std::uint64_t BytesUploaded() const { return _bytesUploaded; }
  static std::uint64_t TotalBytesUploaded();

 private:
  struct Buffer {
    unsigned id = 0;
    std::size_t capacity = 0;  // bytes
  };
  void Write(Buffer& buffer, unsigned target, const void* data, std::size_t bytes);
  void Upload(const engine::render::Mesh& mesh, unsigned streams);
  void Sent(engine::render::MeshStream stream, std::size_t bytes);
  template <class T>
  bool WriteAttribute(Buffer& buffer, unsigned slot, std::span<const T> values, engine::render::MeshStream stream);

  unsigned _vertexArray = 0;
  Buffer _positions;
  Buffer _normals;
  Buffer _uvs;
  Buffer _indices;
  int _indexCount = 0;
  bool _hasNormals = false;
  bool _hasUVs = false;
  engine::render::MeshStreamTracker _tracker;
  int _storageAllocations = 0;
  std::array<int, engine::render::kMeshStreamCount> _uploads{};
  std::uint64_t _bytesUploaded = 0;
};

}  // namespace render
