#include "game/snake/model/SnakeModel.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "common/BitwiseEqual.h"
#include "common/LayerType.h"
#include "common/Mat4.h"
#include "common/MathRules.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace game::snake::model {

using common::Vec3;
using engine::core::Handle;
using engine::core::SceneObject;

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void ThrowNodeOutOfRange(std::size_t size, std::size_t index, const char* operation) {
  throw std::out_of_range(std::string(operation) + ": node " + std::to_string(index) +
                          " is out of range for a chain of " + std::to_string(size) + " nodes");
}

// Asked on every frame's head reads: the check stays inline, the message apart.
inline void RequireNode(const std::vector<SnakeNode>& nodes, std::size_t index, const char* operation) {
  if (index >= nodes.size()) [[unlikely]]
    ThrowNodeOutOfRange(nodes.size(), index, operation);
}

// Chain revisions are counted for the whole process, so that no two chains, of one model or
// of two, ever share one.
std::uint64_t NextNodesRevision() {
  static std::atomic<std::uint64_t> last{0};
  return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// Exact equality, which also tells +0 from -0.
bool SameBits(const Vec3& a, const Vec3& b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

// A node is plain floats with no padding: equal bytes are equal bits.
static_assert(sizeof(SnakeNode) == 10 * sizeof(float));

// The float comparisons with the identity rotation and unit scale, answered by the bits in the
// usual case.
bool IsIdentity(const common::Quat& q) {
  constexpr common::Quat identity = common::Quat::Identity();
  return std::memcmp(&q, &identity, sizeof q) == 0 || q == identity;
}

bool IsOne(const Vec3& v) { return SameBits(v, Vec3::One()) || v == Vec3::One(); }

// Below this the square of a float does not overflow.
constexpr float kLargestExactSquare = 1.0e18f;

// A Vec3 on the first three of four float lanes, worked on all at once (each lane exactly as
// the same operation on one float).
using Lanes = float __attribute__((vector_size(16)));

Lanes LanesOf(const Vec3& v) { return Lanes{v.x, v.y, v.z, 0.0f}; }
void Store(const Lanes& lanes, Vec3& v) { v = {lanes[0], lanes[1], lanes[2]}; }

// common::Normalize(offset), bit for bit, without its square root and divisions when the offset
// lies along the z axis alone, as between the nodes of a body running straight up the road:
// there the square root of z * z is |z| exactly, so the unit vector is (±0, ±0, ±1).
Lanes DirectionAlongChain(const Lanes& offset) {
  // offset.x == 0 && offset.y == 0, +0 and -0 alike, from the bits.
  if (((std::bit_cast<std::uint32_t>(offset[0]) | std::bit_cast<std::uint32_t>(offset[1])) & 0x7fffffffu) == 0) {
    const float length = std::fabs(offset[2]);
    if (length > common::kNormalizeEpsilon && length < kLargestExactSquare)
      return Lanes{offset[0], offset[1], offset[2] > 0.0f ? 1.0f : -1.0f, 0.0f};
  }
  return LanesOf(common::Normalize({offset[0], offset[1], offset[2]}));
}

// An affine matrix's columns on four float lanes: a point is placed with three products and
// three sums on all axes at once, in the order of common::Mat4::MultiplyPoint3x4 on each, so
// bit for bit as it would place it.
class AffineColumns {
 public:
  explicit AffineColumns(const common::Mat4& matrix) {
    std::memcpy(&_x, &matrix.m[0], sizeof _x);
    std::memcpy(&_y, &matrix.m[4], sizeof _y);
    std::memcpy(&_z, &matrix.m[8], sizeof _z);
    std::memcpy(&_origin, &matrix.m[12], sizeof _origin);
  }

  // The fourth lane holds nothing of use.
  Lanes Place(const Lanes& point) const { return _x * point[0] + _y * point[1] + _z * point[2] + _origin; }
  Vec3 Place(const Vec3& point) const {
    Vec3 placed;
    Store(Place(LanesOf(point)), placed);
    return placed;
  }

 private:
  Lanes _x;
  Lanes _y;
  Lanes _z;
  Lanes _origin;
};

}  // namespace

SnakeModel::SnakeModel(engine::core::Transform& transform,
                       Handle<infrastructure::ICoroutineRunnerService> coroutineRunner)
    : _coroutineRunner(std::move(coroutineRunner)),
      _transform(&transform.Object()),
      _partPool(transform.Object(), SNAKE_PART_NAME),
      _nodesRevision(NextNodesRevision()) {
  // Room for the bulges of many foods eaten in a row, so that eating mid-level grows no list.
  constexpr std::size_t kKeptScaleEffects = 32;
  _nodeScaleEffects.reserve(kKeptScaleEffects);
}

SnakeModel::~SnakeModel() = default;

void SnakeModel::Initialize(const configs::SnakeConfig& config) {
  _config = config;
  _bodyShape.clear();
  _bodyScaleSettled = false;
  _rest = ChainRest::Unknown;
  _headKnown = false;
  _partsPlacedAtRest = false;
  GenerateInitNodes(_transform->GetTransform().Position());
  GenerateColliders();
}

void SnakeModel::GenerateInitNodes(const Vec3& start) {
  const int count = _config.InitNodesCount();
  const float distance = _config.NodesDistance();
  _nodes = std::vector<SnakeNode>();
  _nodes.reserve(static_cast<std::size_t>(std::max(count, 0)));
  // n nodes span n - 1 spacings; the first Simulate corrects the length.
  _length = distance * static_cast<float>(count);
  for (int i = 0; i < count; ++i) {
    SnakeNode node(Vec3(start.x, start.y, start.z - distance * static_cast<float>(i)));
    node.NodeLength = distance * static_cast<float>(i);
    node.NodeScale = _config.GetNodeScale(static_cast<float>(i) / static_cast<float>(count));
    _nodes.push_back(node);
  }
  NodesChanged();
}

void SnakeModel::NodesChanged() { _nodesRevision = NextNodesRevision(); }

// ---- per-frame simulation ----

void SnakeModel::Simulate(float timeStep) {
  ResolveDistance(timeStep);
  ResolveBodyScale(timeStep);
  ResolveNodeScaleEffects(timeStep);
  RefreshPartPositions();
}

void SnakeModel::ResolveDistance(float timeStep) {
  const float opening = (1.0f / _config.NodeDistanceNormalizationDuration()) * timeStep;
  const float distance = _config.NodesDistance();
  _length = 0.0f;
  if (_nodes.empty()) {
    _rest = ChainRest::Unknown;
    _headKnown = false;
    return;
  }
  // The pass reads nothing but the nodes and the two step sizes: from the same bits it makes
  // the same bits, so a chain it left unchanged stays as it is.
  const bool headStill = _headKnown && common::BitwiseEqual(_nodes.front(), _lastHead) &&
                         common::BitwiseEqual(opening, _restOpening) && common::BitwiseEqual(distance, _restDistance);
  const bool inputWasLastOutput = headStill && ChainAtRest();
  if (inputWasLastOutput && _rest == ChainRest::AtRest) {
    _length = _restLength;
    return;
  }
  SnakeNode* node = _nodes.data();
  SnakeNode* const end = node + _nodes.size();
  if (node->DistanceScale != 1.0f) node->DistanceScale = common::Clamp(node->DistanceScale + opening, 0.0f, 1.0f);

  // Each node hangs on its predecessor's new position, so the walk is one long chain of
  // dependent steps: the predecessor stays in a register instead of going through memory, all
  // axes are worked at once, and straight stretches of the body skip the square root and
  // division that make each step long.
  Lanes previous = LanesOf(node->Position);
  float sum = 0.0f;
  for (++node; node != end; ++node) {
    float share = node->DistanceScale;
    if (share != 1.0f) {
      share = common::Clamp(share + opening, 0.0f, 1.0f);
      node->DistanceScale = share;
    }
    const Lanes direction = DirectionAlongChain(LanesOf(node->Position) - previous);
    previous = previous + direction * (distance * share);
    Store(previous, node->Position);
    Store(-direction, node->Direction);
    sum += share * distance;
    node->NodeLength = sum;
  }
  _length = sum;
  NodesChanged();
  NoteResolvedChain(opening, distance, headStill, inputWasLastOutput);
}

bool SnakeModel::ChainAtRest() const {
  if (_rest == ChainRest::Unknown) return false;
  if (_restRevision == _nodesRevision) return true;
  return _restNodes.size() == _nodes.size() &&
         std::memcmp(_restNodes.data(), _nodes.data(), _nodes.size() * sizeof(SnakeNode)) == 0;
}

void SnakeModel::NoteResolvedChain(float opening, float distance, bool headStill, bool inputWasLastOutput) {
  _partsPlacedAtRest = false;
  _lastHead = _nodes.front();
  _headKnown = true;
  _restOpening = opening;
  _restDistance = distance;
  _restLength = _length;
  // A moving head moves the whole chain: nothing is kept for it (no copy per frame).
  if (!headStill) {
    _rest = ChainRest::Unknown;
    return;
  }
  if (inputWasLastOutput && ChainAtRest()) {
    _rest = ChainRest::AtRest;
    _restRevision = _nodesRevision;
    return;
  }
  _restNodes.assign(_nodes.begin(), _nodes.end());
  _restRevision = _nodesRevision;
  _rest = ChainRest::LastOutput;
}

void SnakeModel::ResolveBodyScale(float timeStep) {
  const float step = (1.0f / _config.BodyNormalizationDuration()) * timeStep;
  // A settled body would only be written over with the values it has; a step that is not
  // positive may still move it, so it always walks.
  if (_bodyScaleSettled && step > 0.0f) return;
  RefreshBodyShape();
  bool settled = true;
  for (std::size_t i = 0; i < _nodes.size(); ++i) {
    SnakeNode& node = _nodes[i];
    const float target = _bodyShape[i] * _nodeScaleMultiplier;
    if (std::fabs(target - node.NodeScale) < step) {
      node.NodeScale = target;
    } else {
      node.NodeScale += step * common::Sign(target - node.NodeScale);
    }
    settled = settled && std::bit_cast<std::uint32_t>(node.NodeScale) == std::bit_cast<std::uint32_t>(target);
  }
  NodesChanged();
  RefreshCollidersScale();
  _bodyScaleSettled = settled;
}

void SnakeModel::RefreshBodyShape() {
  if (_bodyShape.size() == _nodes.size()) return;
  const float count = static_cast<float>(_nodes.size());
  _bodyShape.resize(_nodes.size());
  for (std::size_t i = 0; i < _bodyShape.size(); ++i) _bodyShape[i] = _config.GetNodeScale(static_cast<float>(i) / count);
}

void SnakeModel::ResolveNodeScaleEffects(float timeStep) {
  // Effects found complete are dropped as the walk passes them, keeping the others in order;
  // one that completes during this walk is dropped in the next. Each running effect sets the
  // bulge of every node, so the last one's values are the ones the nodes keep.
  std::size_t kept = 0;
  bool bulgesMade = false;
  for (std::size_t e = 0; e < _nodeScaleEffects.size(); ++e) {
    common::INodesScaleEffect& effect = *_nodeScaleEffects[e];
    if (effect.IsComplete()) continue;
    effect.UpdateTime(timeStep);
    if (!bulgesMade) RefreshRelativePositions();
    effect.GetEffectScales(_relativePositions, _effectScales);
    bulgesMade = true;
    if (kept != e) _nodeScaleEffects[kept] = std::move(_nodeScaleEffects[e]);
    ++kept;
  }
  _nodeScaleEffects.erase(_nodeScaleEffects.begin() + static_cast<std::ptrdiff_t>(kept), _nodeScaleEffects.end());
  if (!bulgesMade) return;
  for (std::size_t i = 0; i < _nodes.size(); ++i) _nodes[i].EffectNodeScale = _effectScales[i];
  NodesChanged();
}

void SnakeModel::RefreshRelativePositions() {
  // A one-node chain has no length; its single node sits at the head end.
  const float length = _length;
  _relativePositions.resize(_nodes.size());
  _effectScales.resize(_nodes.size());
  for (std::size_t i = 0; i < _nodes.size(); ++i)
    _relativePositions[i] = length > 0.0f ? _nodes[i].NodeLength / length : 0.0f;
}

void SnakeModel::RefreshPartPositions() {
  SceneObject* root = _transform.Get();
  if (root == nullptr) return;
  if (PartsStandAsPlaced(*root)) return;
  // The parts hang under the snake's object, so one inverse of its placement serves them all,
  // and their colliders are handed the world placement the part's transform would work out
  // (a part is never turned or scaled itself: its parent's axes with its own origin). They are
  // handed over together, in runs of parts placed alike.
  const engine::core::Transform& rootTransform = root->GetTransform();
  const common::Mat4 worldToRoot = rootTransform.WorldToLocal();
  const AffineColumns toRoot(worldToRoot);
  const AffineColumns toWorld(rootTransform.LocalToWorld());
  const common::Quat rootRotation = rootTransform.Rotation();
  const Vec3 rootScale = rootTransform.LossyScale();
  const std::size_t count = std::min(_snakeParts.size(), _nodes.size());
  _placements.resize(count);
  _partChanges.resize(count);

  // First the arithmetic for every part, calling nothing, so that the two placements stay in
  // registers: where each collider goes, and which parts need more than that.
  const SnakeNode* nodes = _nodes.data();
  const Handle<engine::physics::BoxCollider>* colliders = _partColliders.data();
  const std::size_t withColliders = std::min(count, _partColliders.size());
  engine::physics::PhysicsWorld::ChainPlacement* placements = _placements.data();
  PartChange* changes = _partChanges.data();
  bool anyChange = false;
  for (std::size_t i = 0; i < count; ++i) {
    placements[i].collider = nullptr;
    changes[i] = PartChange::Apart;
    // A live collider's object is the live part.
    engine::physics::BoxCollider* collider = i < withColliders ? colliders[i].Get() : nullptr;
    const SceneObject* part = collider != nullptr ? &collider->Object() : nullptr;
    const engine::core::Transform* transform = part != nullptr ? &part->GetTransform() : nullptr;
    if (transform == nullptr || part->Parent() != root || !IsIdentity(transform->LocalRotation()) ||
        !IsOne(transform->LocalScale())) {
      anyChange = true;
      continue;
    }
    const Lanes localLanes = toRoot.Place(LanesOf(nodes[i].Position));
    Vec3 local;
    Store(localLanes, local);
    placements[i].collider = collider;
    Store(toWorld.Place(localLanes), placements[i].position);
    // Most parts of a snake running straight on keep their place under its object, bit for
    // bit, from one step to the next: their transforms are left alone.
    const bool moved = !SameBits(local, transform->LocalPosition());
    changes[i] = moved ? PartChange::Moved : PartChange::None;
    anyChange = anyChange || moved;
  }

  // Then, in node order, the parts' transforms that changed, and the parts placed apart, each
  // in its turn between the batches of the others.
  const auto placeBatch = [&](std::size_t from, std::size_t to) {
    if (to > from)
      engine::physics::PhysicsWorld::PlaceChain(std::span(_placements).subspan(from, to - from), static_cast<int>(from), rootRotation,
                          rootScale);
  };
  std::size_t batchStart = 0;
  for (std::size_t i = 0; anyChange && i < count; ++i) {
    if (changes[i] == PartChange::None) continue;
    if (changes[i] == PartChange::Moved) {
      placements[i].collider->GetTransform().SetLocalPosition(toRoot.Place(nodes[i].Position));
      continue;
    }
    engine::physics::BoxCollider* collider = i < withColliders ? colliders[i].Get() : nullptr;
    SceneObject* part = collider != nullptr ? &collider->Object() : _snakeParts[i].Get();
    if (part == nullptr) continue;
    engine::core::Transform& transform = part->GetTransform();
    if (part->Parent() == root) {
      const Vec3 local = toRoot.Place(nodes[i].Position);
      if (!SameBits(local, transform.LocalPosition())) transform.SetLocalPosition(local);
    } else {
      transform.SetPosition(nodes[i].Position);
    }
    if (collider == nullptr) continue;
    placeBatch(batchStart, i);
    collider->PlaceAt(transform.Position(), transform.Rotation(), transform.LossyScale(), static_cast<int>(i));
    batchStart = i + 1;
  }
  placeBatch(batchStart, count);
  NotePartsPlaced(*root);
}

// Placing the parts reads the nodes' positions, the snake object's placement and the parts,
// which only this model places; what it hands a collider that holds it already, at the same
// chain index, changes nothing. A collider that registered again, or whose owner placement
// was switched, would have been handed its place anew: the registration version tells.
bool SnakeModel::PartsStandAsPlaced(const SceneObject& root) const {
  if (!_partsPlacedAtRest || _rest != ChainRest::AtRest || &root != _placedUnder) return false;
  if (root.GetTransform().Version() != _placedUnderVersion) return false;
  const auto* physics = root.GetWorld().FindSystem<engine::physics::PhysicsWorld>();
  return physics != nullptr && physics->RegistrationVersion() == _placedWithRegistrations;
}

void SnakeModel::NotePartsPlaced(const SceneObject& root) {
  const auto* physics = root.GetWorld().FindSystem<engine::physics::PhysicsWorld>();
  _partsPlacedAtRest = _rest == ChainRest::AtRest && physics != nullptr;
  if (!_partsPlacedAtRest) return;
  _placedUnder = &root;
  _placedUnderVersion = root.GetTransform().Version();
  _placedWithRegistrations = physics->RegistrationVersion();
}

// ---- head ----

void SnakeModel::ApplyMovement(const Vec3& newPosition) {
  RequireNode(_nodes, 0, "ApplyMovement");
  SnakeNode& head = _nodes[0];
  const Vec3 direction = common::Normalize(newPosition - head.Position);
  head.Position = newPosition;
  head.Direction = direction;
  NodesChanged();
}

const Vec3& SnakeModel::Direction() const {
  RequireNode(_nodes, 0, "Direction");
  return _nodes[0].Direction;
}

Vec3 SnakeModel::GetUpVector() const {
  const Vec3& direction = Direction();
  if (!_upKnown || !common::BitwiseEqual(direction, _upFrom)) {
    _up = common::Normalize(common::Cross(direction, Vec3::Right()));
    _upFrom = direction;
    _upKnown = true;
  }
  return _up;
}

// ---- effects ----

void SnakeModel::AddNodesEffect(std::shared_ptr<common::INodesScaleEffect> scaleEffect) {
  if (scaleEffect == nullptr) return;
  _nodeScaleEffects.push_back(std::move(scaleEffect));
}

void SnakeModel::StopEffects() {
  for (const auto& effect : _nodeScaleEffects) effect->SetActive(false);
}

// ---- growth and shrinking ----

void SnakeModel::AddNodes(int count) {
  if (count <= 0) return;
  if (static_cast<long long>(_nodes.size()) + count > _config.MaxLength()) return;
  RequireNode(_nodes, 1, "AddNodes");

  const Vec3 direction = _nodes[1].Direction;
  const Vec3 position = _nodes[1].Position;
  SnakeNode inserted(position);
  inserted.DistanceScale = 0.0f;
  inserted.Direction = direction;
  ReserveNodes(_nodes.size() + static_cast<std::size_t>(count));
  _nodes.insert(_nodes.begin() + 1, static_cast<std::size_t>(count), inserted);
  NodesChanged();
  _bodyScaleSettled = false;

  const int total = static_cast<int>(_nodes.size());
  for (int i = total - count; i < total; ++i) AddSnakePartWithCollider(i);
  RefreshCollidersScale();
}

void SnakeModel::AddNodesFromEnd(int count) {
  if (count <= 0) return;
  RequireNode(_nodes, 0, "AddNodesFromEnd");

  const float distance = _config.NodesDistance();
  const float tailScale = _config.GetNodeScale(1.0f) * _nodeScaleMultiplier;
  ReserveNodes(_nodes.size() + static_cast<std::size_t>(count));
  for (int n = 0; n < count; ++n) {
    SnakeNode node(_nodes.back().Position + Vec3::Back() * distance);
    node.Direction = Vec3::Back();
    node.NodeScale = tailScale;
    _nodes.push_back(node);
  }
  NodesChanged();
  _bodyScaleSettled = false;

  const int total = static_cast<int>(_nodes.size());
  for (int i = total - count; i < total; ++i) AddSnakePartWithCollider(i);
  RefreshCollidersScale();
}

void SnakeModel::AddNodesWithDelay(int count) {
  _coroutineRunner->StartCoroutine(AddNodesRoutine(_alive, this, count));
}

engine::routines::Routine SnakeModel::AddNodesRoutine(std::weak_ptr<const int> alive, SnakeModel* model, int count) {
  const engine::routines::WaitSeconds wait{ADD_NODES_DELAY};
  int remaining = count;
  while (remaining > 0) {
    // The remainder comes first, so every later portion is a full one.
    int portion = remaining % ADDED_NODES_PORTION;
    if (portion == 0) portion = ADDED_NODES_PORTION;
    model->AddNodesFromEnd(portion);
    remaining -= portion;
    co_await wait;
    if (alive.expired()) co_return;
  }
}

void SnakeModel::RemoveNodes(int startIndex, int count) {
  if (count == 0) return;
  const int size = static_cast<int>(_nodes.size());
  if (startIndex < 0 || startIndex > size || count < 0) {
    throw std::out_of_range("RemoveNodes: cannot remove " + std::to_string(count) + " nodes from index " +
                            std::to_string(startIndex) + " of a chain of " + std::to_string(size) + " nodes");
  }
  // A removal reaching past the tail (a gate longer than the body) stops at the tail.
  const int end = std::min(startIndex + count, size);

  for (int i = startIndex; i < end; ++i) {
    if (SceneObject* part = _snakeParts[static_cast<std::size_t>(i)].Get()) _partPool.Return(*part);
  }
  _nodes.erase(_nodes.begin() + startIndex, _nodes.begin() + end);
  NodesChanged();
  _bodyScaleSettled = false;
  _partsPlacedAtRest = false;
  _snakeParts.erase(_snakeParts.begin() + startIndex, _snakeParts.begin() + end);
  _colliders.erase(_colliders.begin() + startIndex, _colliders.begin() + end);
  _partColliders.erase(_partColliders.begin() + startIndex, _partColliders.begin() + end);

  if (_config.MinSnakeLength() >= static_cast<float>(_nodes.size())) ReportDeath(common::TriggerType::Length);
  RefreshCollidersScale();
}

void SnakeModel::StartSlicing(int startSliceNodeIndex) {
  if (startSliceNodeIndex == -1) return;
  RemoveNodes(startSliceNodeIndex, static_cast<int>(_nodes.size()) - startSliceNodeIndex);
  RefreshCollidersScale();
}

int SnakeModel::FindPartIndex(const engine::core::Transform* other) const {
  if (other == nullptr) return -1;
  const float z = other->Position().z;
  int index = 0;
  const int count = static_cast<int>(_nodes.size());
  while (index < count && _nodes[static_cast<std::size_t>(index)].Position.z > z) ++index;
  return index;
}

void SnakeModel::AddScaleMultiplier(float amount) {
  _nodeScaleMultiplier = common::Clamp(_nodeScaleMultiplier + amount, 0.0f, _config.MaxSnakeScale());
  _bodyScaleSettled = false;
  if (_nodeScaleMultiplier <= _config.MinSnakeScale()) ReportDeath(common::TriggerType::Width);
}

void SnakeModel::ReportDeath(common::TriggerType trigger) {
  _lastDeathTrigger = trigger;
  OnSnakeDeath.Raise(trigger);
}

// ---- body parts ----

void SnakeModel::ReserveNodes(std::size_t nodes) {
  _partPool.Reserve(static_cast<int>(nodes));
  const auto room = static_cast<std::size_t>(_partPool.Capacity());
  if (_nodes.capacity() >= room && _snakeParts.capacity() >= room) return;
  _nodes.reserve(room);
  _snakeParts.reserve(room);
  _colliders.reserve(room);
  _partColliders.reserve(room);
  _bodyShape.reserve(room);
  _relativePositions.reserve(room);
  _effectScales.reserve(room);
  _placements.reserve(room);
  _partChanges.reserve(room);
  _restNodes.reserve(room);
}

void SnakeModel::GenerateColliders() {
  ReserveNodes(_nodes.size());
  for (int i = 0; i < static_cast<int>(_nodes.size()); ++i) AddSnakePartWithCollider(i);
  RefreshCollidersScale();
}

void SnakeModel::AddSnakePartWithCollider(int i) {
  ReserveNodes(_nodes.size());
  _partsPlacedAtRest = false;
  const SnakePartPool::Part part = _partPool.Take(i, _nodes[static_cast<std::size_t>(i)].Position);
  _snakeParts.insert(_snakeParts.begin() + i, part.object);
  // Nothing reads a part's world placement in most frames: the snake's moves need not mark
  // every part.
  part.object->GetTransform().SetFollowsParentLazily(true);
  _colliders.push_back(part.collider);
  _partColliders.insert(_partColliders.begin() + i, part.collider);
}

void SnakeModel::RefreshCollidersScale() {
  const float width = _config.Diameter() * _nodeScaleMultiplier;
  const float depth = _config.NodesDistance();
  const std::size_t count = std::min(_colliders.size(), _nodes.size());
  for (std::size_t i = 0; i < count; ++i) {
    const float side = _nodes[i].NodeScale * width;
    if (engine::physics::BoxCollider* collider = _colliders[i].Get()) collider->SetSize(Vec3(side, side, depth));
  }
}

}  // namespace game::snake::model
