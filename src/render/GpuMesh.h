#pragma once

#include <cstddef>

namespace engine::render {
class Mesh;
}

namespace render {

// The GL copy of one engine mesh: a vertex array with a buffer per attribute and an index
// buffer. Uploading reuses the buffers: storage is reallocated only when the data outgrows
// it, otherwise the new data is written into the storage already there, so a mesh refilled
// every frame (the snake's body) costs no GL allocations once it has reached its size.
class GpuMesh {
 public:
  GpuMesh();
  ~GpuMesh();
  GpuMesh(const GpuMesh&) = delete;
  GpuMesh& operator=(const GpuMesh&) = delete;

  // Copies the mesh when its version differs from the one uploaded last.
  void Sync(const engine::render::Mesh& mesh);
  // Draws the triangles with the vertex array bound; nothing for an empty mesh.
  void Draw() const;

  bool HasNormals() const { return _hasNormals; }
  bool HasUVs() const { return _hasUVs; }
  int IndexCount() const { return _indexCount; }
  // Times a buffer had to be (re)allocated; stays put while sizes do not grow.
  int StorageAllocations() const { return _storageAllocations; }

 private:
  struct Buffer {
    unsigned id = 0;
    std::size_t capacity = 0;  // bytes
  };
  void Write(Buffer& buffer, unsigned target, const void* data, std::size_t bytes);
  void Upload(const engine::render::Mesh& mesh);

  unsigned _vertexArray = 0;
  Buffer _positions;
  Buffer _normals;
  Buffer _uvs;
  Buffer _indices;
  int _indexCount = 0;
  bool _hasNormals = false;
  bool _hasUVs = false;
  bool _uploaded = false;
  unsigned _version = 0;
  int _storageAllocations = 0;
};

}  // namespace render
