#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/VertexAttributeDescriptor.h"
#include "engine/tween/Sequence.h"
#include "game/configs/SnakeConfig.h"
#include "game/snake/model/SnakeNode.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeBodyMesh.h"

namespace game::snake::view {

// The visual side of one snake: it hands the node chain to the body mesh every frame (built
// when something looks at it, see SnakeBodyMesh), aims the head, leaves a frozen copy of a cut-off tail behind, animates the head's size and
// passes the fail and mouth commands to the head. The snake's object is expected to carry a
// MeshHolder and a MeshDrawer, and the head among its children.
class SnakeView {
 public:
  static constexpr std::string_view SlicedPartName = "SlicedPart";
  // The name of a part made ahead for a cut while it waits, inactive, beside the snake.
  static constexpr std::string_view SparePartName = "SparePart";
  // Parts made ahead with the snake (ReserveCuts makes more): the cuts after them make their
  // parts anew.
  static constexpr std::size_t SparePartCount = 2;

  explicit SnakeView(engine::core::SceneObject& snake);
  SnakeView(const SnakeView&) = delete;
  SnakeView& operator=(const SnakeView&) = delete;

  void Initialize(const configs::SnakeConfig& config);
  // Has the body mesh follow the chain, then aims the head along node 0. An empty chain
  // leaves an empty mesh and throws std::out_of_range for the missing head node.
  // `nodesRevision`: the chain's model::SnakeModel::NodesRevision, or 0 (see
  // SnakeBodyMesh::Follow).
  void UpdateView(std::span<const model::SnakeNode> nodes, const common::Vec3& upVector,
                  std::uint64_t nodesRevision = 0);
  void StartFail();
  // Leaves a lifeless copy of nodes[startSlicedNodeIndex..] behind, under the snake's parent;
  // nothing for -1 or for the node count. The first cuts take the parts made ahead with the
  // snake (when the snake has a parent to keep them under), so they allocate nothing for a
  // tail of up to 64 nodes, or as many as ReserveCuts made room for.
  void Slice(std::span<const model::SnakeNode> nodes, int startSlicedNodeIndex);
  // Parts made ahead until `cuts` wait, each with room for a tail of `tailNodes` nodes (and
  // the mesh builder with room to build one): a level asks for it while it is built.
  void ReserveCuts(std::size_t cuts, std::size_t tailNodes);
  // Animates the head's size by scaleVector (never below zero on any axis).
  void AddHeadScale(const common::Vec3& scaleVector);
  void OpenMouth();
  void CloseMouth();
  // Kills, without completing them, the head-size tweens of this view.
  void Dispose();

  const std::shared_ptr<engine::render::Mesh>& BodyMesh() const { return _body->BodyMesh(); }
  // How many times the body mesh was built: only when something read it after it changed.
  std::uint64_t BodyMeshBuilds() const { return _body->Builds(); }
  SnakeHead* Head() const { return _head.Get(); }
  // The head's size once its running size changes are done: its size at Initialize, then
  // the target of the last change asked for.
  const common::Vec3& HeadTargetScale() const { return _headTargetScale; }
  // Expires when the view goes; routines that act on the view later watch it.
  std::weak_ptr<const int> LifeToken() const { return _alive; }

 private:
  void UpdateHead(const model::SnakeNode& headNode, const common::Vec3& upVector);
  // A part made ahead for a cut, and its mesh.
  struct SparePart {
    engine::core::Handle<engine::core::SceneObject> object;
    std::shared_ptr<engine::render::Mesh> mesh;
    bool Waiting() const;
  };

  void MakeSpareParts(std::size_t count, std::size_t tailNodes);
  // An inactive part under the snake's parent, with a drawer and a holder of its own mesh.
  SparePart MakePart();
  // The mesh of a cut-off part (a spare one while any waits), placed under the snake's
  // parent at the snake's position and drawn like the snake.
  std::shared_ptr<engine::render::Mesh> PlaceSlicedPart();
  engine::core::SceneObject& Snake() const { return *_snake; }

  engine::core::Handle<SnakeHead> _head;
  engine::core::Handle<engine::render::MeshHolder> _meshFilter;
  engine::core::Handle<engine::render::MeshDrawer> _snakeMeshRenderer;
  engine::core::Handle<engine::core::SceneObject> _snake;
  engine::tween::Sequence _scaleHeadSequence;
  common::Vec3 _headTargetScale = common::Vec3::One();
  configs::SnakeConfig _config;
  std::shared_ptr<SnakeBodyMesh> _body;  // shared: the body mesh asks it for its arrays
  std::vector<SparePart> _spareParts;  // taken in turn; a taken one is empty
  std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

}  // namespace game::snake::view
