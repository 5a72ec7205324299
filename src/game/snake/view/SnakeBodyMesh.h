#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/Mat4.h"
#include "engine/render/IMeshSource.h"
#include "engine/render/Mesh.h"
#include "engine/render/VertexAttributeDescriptor.h"
#include "game/snake/model/SnakeNode.h"
#include "game/snake/view/SnakeMeshBuilder.h"

namespace game::snake::view {

// A snake's body mesh, made when someone looks at it. Every frame the body only takes a copy
// of the node chain and of the snake object's placement and marks its mesh stale; the tube is
// built from that copy when the mesh is next read (the renderer's upload, its bounds for
// culling, a test), once however many frames passed, and not at all while the chain and the
// placement stay as they were at the last build. What the mesh holds when read is exactly
// what building it in every frame would have given.
//
// Shared (std::shared_ptr): the mesh asks it for its arrays and its builder for the normals,
// both through weak pointers, so a mesh that outlives the view keeps its last arrays.
class SnakeBodyMesh : public engine::render::IMeshSource, public std::enable_shared_from_this<SnakeBodyMesh> {
 public:
  // Makes the mesh (named `meshName`), empty until the first Follow.
  SnakeBodyMesh(std::shared_ptr<SnakeMeshBuilder> builder, const char* meshName);

  // Takes the chain and the space the vertices go to (the snake object's world-to-local
  // matrix) as they are now; the mesh is rebuilt from them when next read. `nodesRevision` is
  // the whole chain's model::SnakeModel::NodesRevision, or 0 when the caller has none: a
  // chain of the revision the copy was taken at is not compared node by node.
  void Follow(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal,
              std::uint64_t nodesRevision = 0);
  // Builds `mesh` at once from `nodes` in the space `worldToLocal` leads into: a mesh of its
  // own (a frozen copy of part of the body) made with the same builder. The builder's lists
  // have room for the first step of a body's parts from the start; a longer copy makes room
  // for itself in one step.
  void BuildInto(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal,
                 engine::render::Mesh& mesh);

  // Makes room in `mesh` for a copy of a body of `nodeCount` nodes (a mesh made ahead for a
  // frozen copy, which BuildInto then fills without allocating).
  void Reserve(engine::render::Mesh& mesh, std::size_t nodeCount) const;
  // Makes room in the builder's lists for building a body of `nodeCount` nodes.
  void ReserveBuilder(std::size_t nodeCount) { _builder->Reserve(nodeCount); }

  const std::shared_ptr<engine::render::Mesh>& BodyMesh() const { return _mesh; }
  // How many times the tube was built for the mesh: what looking at it cost.
  std::uint64_t Builds() const { return _builds; }

  void FillMesh(engine::render::Mesh& mesh) override;

 private:
  // Whether the chain and placement are those the copy holds, bit for bit.
  bool SameAsCopy(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal,
                  std::uint64_t nodesRevision) const;
  void Build(std::span<const model::SnakeNode> nodes, const common::Mat4& worldToLocal, engine::render::Mesh& mesh);

  std::shared_ptr<SnakeMeshBuilder> _builder;  // shared: the mesh asks it for its normals
  std::shared_ptr<engine::render::Mesh> _mesh;
  // Positions and texture coordinates: the mesh keeps its coordinates from one build to the
  // next, and drops its normals, which are asked for anew after every refill.
  std::array<engine::render::VertexAttributeDescriptor, 2> _vertexLayout{};
  // The chain and placement of the last Follow: what the mesh shows once it is refilled, and
  // while it is not stale what it was built from.
  std::vector<model::SnakeNode> _nodes;
  common::Mat4 _worldToLocal;
  std::uint64_t _nodesRevision = 0;    // the chain's revision `_nodes` is a copy of; 0 unknown
  bool _built = false;                 // the mesh was filled from `_nodes` at least once
  unsigned _bodyTrianglesVersion = 0;  // the builder's triangle list the mesh holds
  unsigned _bodyUvVersion = 0;         // the builder's texture coordinates the mesh holds
  unsigned _bodyMeshVersion = 0;       // the mesh's version when it was last filled
  std::uint64_t _builds = 0;
};

}  // namespace game::snake::view
