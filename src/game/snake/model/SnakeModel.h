#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "common/Event.h"
#include "common/INodesScaleEffect.h"
#include "common/TriggerType.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routines/Routine.h"
#include "game/configs/SnakeConfig.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/snake/model/SnakeNode.h"
#include "game/snake/model/SnakePartPool.h"

namespace game::snake::model {

// The body of one snake: a chain of nodes from the head (index 0) to the tail, with one
// body part per node (a child object of the snake with a trigger box collider), the bulge
// effects running along it, and the width multiplier that gates change.
//
// Each frame the owner first moves the head (ApplyMovement, in frames in which the snake
// moved), then calls Simulate: every other node is pulled after its predecessor at the
// configured spacing, thickness relaxes toward the body curve, the bulges are written, and
// the body parts follow their nodes.
//
// Entry i of the node list and of the two part lists belong together by index. The model
// owns its nodes and effects; the part objects belong to the snake's object and go with it,
// so the model keeps only weak handles to them. Parts come from a pool of the snake's (see
// SnakePartPool), and every list indexed by node keeps room for as many nodes as the pool
// has parts, so growing and shrinking allocate only when the pool grows a step.
class SnakeModel {
 public:
  static constexpr const char* SNAKE_PART_NAME = "SnakePart";
  // Pause between two portions of delayed growth (s).
  static constexpr float ADD_NODES_DELAY = 0.02f;
  // Nodes added by one full portion of delayed growth.
  static constexpr int ADDED_NODES_PORTION = 10;

  // Raised when the body became too thin (Width) or too short (Length). The model goes on
  // working afterwards; ending the snake is the listener's business.
  common::Event<common::TriggerType> OnSnakeDeath;

  // `transform` is the snake's own object: the chain starts at its position and the body
  // parts become its children. The runner carries the delayed growth routines.
  SnakeModel(engine::core::Transform& transform,
             engine::core::Handle<infrastructure::ICoroutineRunnerService> coroutineRunner);
  ~SnakeModel();
  SnakeModel(const SnakeModel&) = delete;
  SnakeModel& operator=(const SnakeModel&) = delete;

  // Builds the initial straight chain toward -z from the snake's position, with its parts.
  void Initialize(const configs::SnakeConfig& config);

  // One step of the body simulation; allocates nothing.
  void Simulate(float timeStep);
  // Moves the head node to `newPosition` and points it along the move.
  void ApplyMovement(const common::Vec3& newPosition);

  // The live chain, head first.
  const std::vector<SnakeNode>& Nodes() const { return _nodes; }
  // A number that moves on with every change to the chain and is never given to two chains
  // in the process (nor 0): a copy made at one revision holds the chain's bits while the
  // revision stands, so a reader comparing with its copy compares two numbers instead.
  std::uint64_t NodesRevision() const { return _nodesRevision; }
  // Direction of the head node. std::out_of_range on an empty chain.
  const common::Vec3& Direction() const;
  // Length of the chain as of the last Simulate (units).
  float Length() const { return _length; }
  // Width multiplier of the whole body, 0 to MaxSnakeScale.
  float NodeScaleMultiplier() const { return _nodeScaleMultiplier; }
  // Up vector of the head; std::out_of_range on an empty chain.
  common::Vec3 GetUpVector() const;

  // The effect takes part from the next Simulate on, until it completes.
  void AddNodesEffect(std::shared_ptr<common::INodesScaleEffect> scaleEffect);
  // Freezes every running bulge where it is.
  void StopEffects();

  // Inserts `count` nodes right behind the head, opening from zero spacing. Refused whole
  // when the body would exceed MaxLength; std::out_of_range on a chain of fewer than two
  // nodes.
  void AddNodes(int count);
  // Appends `count` nodes at the tail in a straight line toward -z. std::out_of_range on an
  // empty chain.
  void AddNodesFromEnd(int count);
  // Grows the tail on the routine runner: the remainder portion now, then a full portion
  // every ADD_NODES_DELAY seconds (25 nodes arrive as 5, 10, 10).
  void AddNodesWithDelay(int count);
  // Removes `count` nodes from `startIndex` on (a count reaching past the tail stops at the
  // tail) and raises OnSnakeDeath(Length) when no more than MinSnakeLength nodes remain.
  // std::out_of_range, changing nothing, for a start outside the chain or a negative count.
  void RemoveNodes(int startIndex, int count);
  // Cuts the body at the node index and removes everything behind it; -1 does nothing.
  void StartSlicing(int startSliceNodeIndex);
  // The first node, from the head, whose world z is not above `other`'s: the cut position
  // for an obstacle. The node count when every node is ahead of it; -1 for no object.
  int FindPartIndex(const engine::core::Transform* other) const;
  // Makes room for `nodes` nodes: body parts in the pool (a step at a time) and every list
  // indexed by node, as many as the pool has parts. A level reserves what its snakes can
  // grow to while it is built, so that growing in play makes nothing.
  void ReserveNodes(std::size_t nodes);
  // Changes the width multiplier within [0, MaxSnakeScale] and raises OnSnakeDeath(Width)
  // when it ends at or below MinSnakeScale.
  void AddScaleMultiplier(float amount);

  // The bulges running along the body, in the order they were added.
  const std::vector<std::shared_ptr<common::INodesScaleEffect>>& NodeScaleEffects() const { return _nodeScaleEffects; }
  // The cause of the last death this model reported; none while it has reported none.
  std::optional<common::TriggerType> LastDeathTrigger() const { return _lastDeathTrigger; }

  // The body parts, index-aligned with Nodes(); an entry reads as absent once destroyed.
  const std::vector<engine::core::Handle<engine::core::SceneObject>>& SnakeParts() const { return _snakeParts; }
  // The trigger colliders of the body parts, index-aligned with Nodes().
  const std::vector<engine::core::Handle<engine::physics::BoxCollider>>& Colliders() const { return _colliders; }
  // Expires when the model goes; routines that act on the model later watch it.
  std::weak_ptr<const int> LifeToken() const { return _alive; }

 private:
  static engine::routines::Routine AddNodesRoutine(std::weak_ptr<const int> alive, SnakeModel* model, int count);

  void GenerateInitNodes(const common::Vec3& start);
  // Every write to the nodes is followed by this: the chain takes a new revision.
  void NodesChanged();
  // Opens the spacing of newly inserted nodes and pulls every node after its predecessor.
  void ResolveDistance(float timeStep);
  // Whether the chain is exactly as the last ResolveDistance left it, and that pass changed
  // nothing: the same pass again would give the same bits.
  bool ChainAtRest() const;
  // Notes what the pass just made for ChainAtRest; `inputWasLastOutput` when it started from
  // the nodes the pass before it left.
  void NoteResolvedChain(float opening, float distance, bool headStill, bool inputWasLastOutput);
  // Whether placing the parts again would hand every part and collider what it holds
  // already: the chain, the snake's object and the colliders' registrations are as they were
  // when the parts were last placed.
  bool PartsStandAsPlaced(const engine::core::SceneObject& root) const;
  void NotePartsPlaced(const engine::core::SceneObject& root);
  void ResolveBodyScale(float timeStep);
  // Brings the body curve's value for each node index up to date with the node count.
  void RefreshBodyShape();
  void ResolveNodeScaleEffects(float timeStep);
  // Each node's share of the chain's length, for the effects; sizes their output too.
  void RefreshRelativePositions();
  void RefreshPartPositions();

  // Grows the pool and the per-node lists for `nodes` nodes.
  void GenerateColliders();
  void AddSnakePartWithCollider(int i);
  void RefreshCollidersScale();
  void ReportDeath(common::TriggerType trigger);

  // Expires with the model, so delayed growth stops instead of touching a freed model.
  std::shared_ptr<const int> _alive = std::make_shared<const int>(0);

  engine::core::Handle<infrastructure::ICoroutineRunnerService> _coroutineRunner;
  std::vector<std::shared_ptr<common::INodesScaleEffect>> _nodeScaleEffects;
  std::vector<engine::core::Handle<engine::core::SceneObject>> _snakeParts;
  std::vector<engine::core::Handle<engine::physics::BoxCollider>> _colliders;
  // Each part's own collider, index-aligned with _snakeParts (the list above keeps the order
  // in which parts were made): the parts are placed straight from their nodes.
  std::vector<engine::core::Handle<engine::physics::BoxCollider>> _partColliders;
  engine::core::Handle<engine::core::SceneObject> _transform;
  SnakePartPool _partPool;
  configs::SnakeConfig _config;
  std::vector<SnakeNode> _nodes;
  float _length = 0.0f;
  // What ResolveDistance last left, for skipping it while the chain stands still (a snake
  // waiting at the start): its head node, its step sizes and, while the head stood still,
  // every node. `_restNodes` holds the last output when `_rest` is not Unknown; AtRest when
  // that pass also started from exactly those nodes.
  enum class ChainRest : std::uint8_t { Unknown, LastOutput, AtRest };
  ChainRest _rest = ChainRest::Unknown;
  bool _headKnown = false;
  SnakeNode _lastHead{common::Vec3()};
  float _restOpening = 0.0f;
  float _restDistance = 0.0f;
  float _restLength = 0.0f;
  std::vector<SnakeNode> _restNodes;
  // The chain's revision (see NodesRevision) and the one at which `_restNodes` was last found
  // equal to it, bit for bit.
  std::uint64_t _nodesRevision = 0;
  std::uint64_t _restRevision = 0;
  // The parts were last placed from a chain at rest, under the snake's object at this
  // version, with the physics world's registrations at this version (see
  // PartsStandAsPlaced); cleared by every pass over the chain and every change of the parts.
  bool _partsPlacedAtRest = false;
  const engine::core::SceneObject* _placedUnder = nullptr;
  unsigned _placedUnderVersion = 0;
  std::uint64_t _placedWithRegistrations = 0;
  float _nodeScaleMultiplier = 1.0f;
  std::optional<common::TriggerType> _lastDeathTrigger;
  // The head's up vector and the direction it was worked out from: asked every frame, and the
  // same while the head keeps its direction.
  mutable bool _upKnown = false;
  mutable common::Vec3 _upFrom;
  mutable common::Vec3 _up;
  // The body curve at each node's share of the chain, for the node count it was made for.
  std::vector<float> _bodyShape;
  // Every node's thickness is exactly its target and the colliders carry the matching sizes;
  // cleared by anything that changes the chain, the thicknesses or the width multiplier.
  bool _bodyScaleSettled = false;
  // Scratch of the bulge pass, index-aligned with the nodes: where each node lies along the
  // chain (0 head, 1 tail) and the thickness the running effect gives it.
  std::vector<float> _relativePositions;
  std::vector<float> _effectScales;
  // Scratch of RefreshPartPositions, index-aligned with the nodes: the colliders it hands over
  // together and where to, and what else each part needs.
  enum class PartChange : std::uint8_t {
    None,   // only its collider's placement
    Moved,  // its transform's local position too
    Apart,  // the whole way, on its own (no collider, another parent, turned or scaled)
  };
  std::vector<engine::physics::PhysicsWorld::ChainPlacement> _placements;
  std::vector<PartChange> _partChanges;
};

}  // namespace game::snake::model
