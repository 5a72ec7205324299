#include "game/snake/view/SnakeBodyMesh.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

namespace game::snake::view {

using engine::render::Mesh;

namespace {
// Nodes are compared and copied as raw bytes: no padding may hide between them.
static_assert(sizeof(model::SnakeNode) == 10 * sizeof(float));

// Room in the chain's copy from the start: a few kilobytes, as long as most bodies grow.
constexpr std::size_t kChainRoom = 256;
// Room in the builder's lists from the start, for a cut-off tail: a body's first step of parts.
constexpr std::size_t kBuilderRoom = 64;

// Copies `bytes` from `from` to `to` in 64-byte moves. A body's chain is a few kilobytes,
// copied every frame, a size for which the library's copy takes a string move that costs
// about twice the instructions. GCC would turn the loop back into that call, hence the
// attribute.
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("no-tree-loop-distribute-patterns")))
#endif
void CopyBlocks(const void* from, void* to, std::size_t bytes) {
  constexpr std::size_t kBlock = 64;
  const auto* source = static_cast<const unsigned char*>(from);
  auto* target = static_cast<unsigned char*>(to);
  std::size_t done = 0;
  for (; done + kBlock <= bytes; done += kBlock) std::memcpy(target + done, source + done, kBlock);
  std::memcpy(target + done, source + done, bytes - done);
}

}  // namespace

SnakeBodyMesh::SnakeBodyMesh(std::shared_ptr<SnakeMeshBuilder> builder, const char* meshName)
    : _builder(std::move(builder)), _mesh(std::make_shared<Mesh>(meshName)) {
  _vertexLayout = {{{engine::render::VertexAttribute::Position, engine::render::VertexAttributeFormat::Float32, 3, 0},
                    {engine::render::VertexAttribute::TexCoord0, engine::render::VertexAttributeFormat::Float32, 2, 0}}};
  _nodes.reserve(kChainRoom);
  _builder->Reserve(kBuilderRoom);
}

void SnakeBodyMesh::Reserve(Mesh& mesh, std::size_t nodeCount) const {
  mesh.Reserve(_builder->VertexCount(nodeCount), _builder->IndexCount(nodeCount));
}

void SnakeBodyMesh::Follow(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal,
                           std::uint64_t nodesRevision) {
  if (!_mesh->IsStale()) {
    // A body that did not move since it was built (a snake waiting at the start) keeps its
    // mesh, versions and all, so nothing copies it again. Version() reads nothing pending
    // here: the mesh is not stale.
    const bool asBuilt =
        _built && _mesh->Version() == _bodyMeshVersion && SameAsCopy(nodes, worldToLocal, nodesRevision);
    if (asBuilt) {
      _nodesRevision = nodesRevision;
      return;
    }
    _mesh->MarkStale(weak_from_this());
  } else if (SameAsCopy(nodes, worldToLocal, nodesRevision)) {
    // Still waiting for a build (the headless runner never asks for one): the copy it will be
    // built from is already this.
    _nodesRevision = nodesRevision;
    return;
  }
  // Room by doubling: a body growing a few nodes at a time seldom makes its copy anew.
  if (nodes.size() > _nodes.capacity()) _nodes.reserve(std::max(nodes.size(), 2 * _nodes.capacity()));
  if (nodes.size() != _nodes.size()) _nodes.resize(nodes.size(), model::SnakeNode(common::Vec3::Zero()));
  if (!nodes.empty()) CopyBlocks(nodes.data(), _nodes.data(), nodes.size_bytes());
  _worldToLocal = worldToLocal;
  _nodesRevision = nodesRevision;
}

bool SnakeBodyMesh::SameAsCopy(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal,
                               std::uint64_t nodesRevision) const {
  if (nodes.size() != _nodes.size() ||
      std::memcmp(worldToLocal.m.data(), _worldToLocal.m.data(), sizeof worldToLocal.m) != 0)
    return false;
  if (nodesRevision != 0 && nodesRevision == _nodesRevision) return true;
  return nodes.empty() || std::memcmp(nodes.data(), _nodes.data(), nodes.size_bytes()) == 0;
}

void SnakeBodyMesh::FillMesh(Mesh& mesh) {
  Build(_nodes, _worldToLocal, mesh);
  if (&mesh != _mesh.get()) return;  // a copy of the mesh made while it was stale
  _built = true;
  ++_builds;
}

void SnakeBodyMesh::BuildInto(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal, Mesh& mesh) {
  _builder->Reserve(nodes.size());
  Reserve(mesh, nodes.size());
  Build(nodes, worldToLocal, mesh);
}

void SnakeBodyMesh::Build(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal, Mesh& mesh) {
  // The builder writes the positions straight into the mesh. The body's positions are still
  // those of the last build unless someone else changed the mesh since, which its version
  // tells; the builder then rewrites only the rings that moved.
  const bool isBody = &mesh == _mesh.get();
  const bool holdsLastBuild = isBody && mesh.Version() == _bodyMeshVersion;
  mesh.SetVertexBufferParams(_builder->VertexCount(nodes.size()), _vertexLayout);
  const SnakeMeshBuilder::Output built = _builder->BuildMesh(nodes, worldToLocal, mesh.EditPositions(), holdsLastBuild);
  // The body keeps its texture coordinates and its triangle list while the builder's stay
  // the same (the mesh drops the triangles only when the vertex count changes): handing over
  // the same lists again is skipped. Any other mesh takes everything.
  const bool sameUVs = isBody && built.uvVersion == _bodyUvVersion && mesh.UVs(0).size() == built.uv.size();
  if (!sameUVs) {
    mesh.SetUVs(0, built.uv);
    if (isBody) _bodyUvVersion = built.uvVersion;
  }
  const bool sameTriangles = isBody && built.trianglesVersion == _bodyTrianglesVersion &&
                             mesh.Triangles().size() == built.triangles.size();
  if (!sameTriangles) {
    mesh.SetTriangles(built.triangles, 0);
    if (isBody) _bodyTrianglesVersion = built.trianglesVersion;
  }
  // The builder gives the normals from its rings when the renderer reads them.
  mesh.RecalculateNormals(_builder, built.build);
  mesh.SetBounds(built.bounds);
  if (isBody) _bodyMeshVersion = mesh.Version();
}

}  // namespace game::snake::view
