/*
 * Keeps a GL copy of an engine mesh, one buffer per stream under one vertex array. Sync asks the
 * tracker which streams changed and passes only those to Upload, which writes them and counts the
 * bytes sent. Draw uses whatever was last uploaded, so Sync has to come first.
 */
#include "render/GpuMesh.h"

#include "render/GlApi.h"

#include "engine/render/Mesh.h"

namespace render {

namespace {
std::uint64_t g_totalBytesUploaded = 0;
constexpr GLuint kPositionSlot = 0;
constexpr GLuint kNormalSlot = 1;
constexpr GLuint kUvSlot = 2;
}  // namespace

GpuMesh::GpuMesh() {
  glGenVertexArrays(1, &_vertexArray);
  glGenBuffers(1, &_positions.id);
  glGenBuffers(1, &_normals.id);
  glGenBuffers(1, &_uvs.id);
  glGenBuffers(1, &_indices.id);
}

GpuMesh::~GpuMesh() {
  const GLuint buffers[] = {_positions.id, _normals.id, _uvs.id, _indices.id};
  glDeleteBuffers(4, buffers);
  glDeleteVertexArrays(1, &_vertexArray);
}

using engine::render::MeshStream;
using engine::render::MeshStreamTracker;

std::uint64_t GpuMesh::TotalBytesUploaded() { return g_totalBytesUploaded; }

void GpuMesh::Sync(const engine::render::Mesh& mesh) {
  if (_tracker.IsCurrent(mesh)) return;
  const unsigned changed = _tracker.TakeChanged(mesh);
  if (changed != 0) Upload(mesh, changed);
}

void GpuMesh::Sent(MeshStream stream, std::size_t bytes) {
  ++_uploads[static_cast<std::size_t>(stream)];
  _bytesUploaded += bytes;
  g_totalBytesUploaded += bytes;
}

void GpuMesh::Write(Buffer& buffer, unsigned target, const void* data, std::size_t bytes) {
  glBindBuffer(target, buffer.id);
  // A first write of 1000 bytes allocates 1500, so a later one of 1200 fits without a new
  // allocation. Reallocating drops the old contents, which is fine because the whole stream is
  // written again below.
  if (bytes > buffer.capacity) {
    // Room for some growth, so a body that gains a node does not reallocate every frame.
    const std::size_t capacity = bytes + bytes / 2;
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_DYNAMIC_DRAW);
    buffer.capacity = capacity;
    ++_storageAllocations;
  }
  if (bytes > 0) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// An attribute: its array into its buffer and slot, or the slot switched off for a mesh
// without one. True when the mesh has it.
template <class T>
bool GpuMesh::WriteAttribute(Buffer& buffer, unsigned slot, std::span<const T> values, MeshStream stream) {
  if (values.empty()) {
    glDisableVertexAttribArray(slot);
    return false;
  }
  Write(buffer, GL_ARRAY_BUFFER, values.data(), values.size_bytes());
  Sent(stream, values.size_bytes());
  glEnableVertexAttribArray(slot);
  // Records the buffer now bound to GL_ARRAY_BUFFER, so it must follow Write, which binds it. The
  // component count comes from the element size: three floats give 3.
  glVertexAttribPointer(slot, static_cast<GLint>(sizeof(T) / sizeof(float)), GL_FLOAT, GL_FALSE, sizeof(T), nullptr);
  return true;
}

void GpuMesh::Upload(const engine::render::Mesh& mesh, unsigned streams) {
  // Bound first because the vertex array stores the slot settings and the index buffer binding
  // made below.
  glBindVertexArray(_vertexArray);

  // A mesh without vertices has no triangles either, so its position slot may go off too.
  if ((streams & MeshStreamTracker::Bit(MeshStream::Positions)) != 0)
    WriteAttribute(_positions, kPositionSlot, mesh.Positions(), MeshStream::Positions);
  if ((streams & MeshStreamTracker::Bit(MeshStream::Normals)) != 0)
    _hasNormals = WriteAttribute(_normals, kNormalSlot, mesh.Normals(), MeshStream::Normals);
  if ((streams & MeshStreamTracker::Bit(MeshStream::UVs)) != 0)
    _hasUVs = WriteAttribute(_uvs, kUvSlot, mesh.UVs(0), MeshStream::UVs);

  if ((streams & MeshStreamTracker::Bit(MeshStream::Indices)) != 0) {
    const auto triangles = mesh.Triangles(0);
    // The signed indices are sent as raw bytes and drawn as GL_UNSIGNED_INT, so the sizes must
    // match.
    static_assert(sizeof(int) == sizeof(GLuint));
    Write(_indices, GL_ELEMENT_ARRAY_BUFFER, triangles.data(), triangles.size_bytes());
    Sent(MeshStream::Indices, triangles.size_bytes());
    _indexCount = static_cast<int>(triangles.size());
  }

  // The vertex array goes first: unbinding the index buffer while it was still bound would erase
  // that binding from it.
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void GpuMesh::Draw() const {
  if (_indexCount == 0) return;
  glBindVertexArray(_vertexArray);
  // A slot that is switched off reads a constant held by the context, not by the vertex array, so
  // it is set before each draw rather than once in Upload.
  if (!_hasNormals) glVertexAttrib3f(kNormalSlot, 0.0f, 0.0f, 0.0f);
  if (!_hasUVs) glVertexAttrib2f(kUvSlot, 0.0f, 0.0f);
  glDrawElements(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr);
}

}  // namespace render
