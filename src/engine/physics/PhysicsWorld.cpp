#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include "common/BitwiseEqual.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletMemory.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

namespace {

btVector3 ToBullet(const common::Vec3& v) { return {v.x, v.y, v.z}; }
btQuaternion ToBullet(const common::Quat& q) { return {q.x, q.y, q.z, q.w}; }
common::Vec3 Abs(const common::Vec3& v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }

// What SyncRecord would do for a run member that only moved, without what it leaves as it
// was: the Bullet object's origin and the member's box (the caller marks its run).
void TakeRunMemberMove(ColliderRecord& record, const ColliderRecord::Placement& placement) {
  record.placement = placement;
  const btVector3 origin = ToBullet(placement.position);
  record.object->getWorldTransform().setOrigin(origin);
  record.boxMin = origin - record.boxReach;
  record.boxMax = origin + record.boxReach;
}

// v == Vec3::Zero(), +0 and -0 alike, from the bits.
bool IsZero(const common::Vec3& v) {
  std::uint32_t bits[3];
  std::memcpy(bits, &v, sizeof bits);
  return ((bits[0] | bits[1] | bits[2]) & 0x7fffffffu) == 0;
}

// Whether a run member placed so may only move its box (MoveRunMember). Changes of the shape
// and the trigger flag queue the record for the whole sync, so with nothing queued they are as
// last mirrored; the object's layer and parent are not watched.
bool PlacedAsItsBoxWasMade(const ColliderRecord& record, const common::Quat& rotation, const common::Vec3& scale) {
  const Collider& collider = *record.collider;
  const core::SceneObject& object = collider.Object();
  return common::BitwiseEqual(rotation, record.boxRotation) && common::BitwiseEqual(scale, record.shapeScale) && IsZero(collider.Centre()) &&
         object.Layer() == record.layer && object.Parent() == record.parent;
}

// Four floats in the layout of a btVector3, computed on all lanes at once.
using Lanes = float __attribute__((vector_size(16)));

Lanes LanesOf(const btVector3& v) {
  Lanes lanes;
  std::memcpy(&lanes, v.m_floats, sizeof lanes);
  return lanes;
}

void Store(const Lanes& lanes, btVector3& v) { std::memcpy(v.m_floats, &lanes, sizeof lanes); }

// The members of one run met in a row by PlaceChain, and the union of their boxes.
struct RunStretch {
  int run = -1;
  bool moved = false;
  std::size_t members = 0;
  Lanes min{};
  Lanes max{};

  void Open(int index) {
    run = index;
    moved = false;
    members = 0;
  }

  // std::min and std::max on each axis.
  void Add(const Lanes& boxMin, const Lanes& boxMax) {
    if (members++ == 0) {
      min = boxMin;
      max = boxMax;
      return;
    }
    min = boxMin < min ? boxMin : min;
    max = max < boxMax ? boxMax : max;
  }

  // Marks the run as its members' moves would, and hands it its box when every member was
  // met: the union of theirs, what FlushRuns would work out from them.
  void Close(PhysicsWorld::Impl& impl) {
    if (run < 0) return;
    ColliderRun& shared = impl.runs[static_cast<std::size_t>(run)];
    if (moved) {
      impl.MarkRunDirty(run);
      impl.layerChanges.Bump(shared.layer);
    }
    if (shared.dirty && members == shared.members.size()) {
      shared.boxKnown = true;
      shared.knownMin.setValue(min[0], min[1], min[2]);
      shared.knownMax.setValue(max[0], max[1], max[2]);
    }
    run = -1;
  }
};

// Kinematic and contact-free: the game places everything, Bullet only finds overlaps.
constexpr int kMovingFlags = btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
constexpr int kStaticFlags = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;

}  // namespace

bool LayerPairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  const auto* a = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  const auto* b = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  return _impl.CanPair(_impl.SlotStandingFor(*a), _impl.SlotStandingFor(*b));
}

btDefaultCollisionConstructionInfo PhysicsWorld::Impl::SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = kMeshPairPool;
  info.m_defaultMaxCollisionAlgorithmPoolSize = kMeshPairPool;
  return info;
}

PhysicsWorld::Impl::Impl(core::World& inWorld) : world(inWorld) {
  for (auto& space : spaces) space = std::make_unique<CollisionSpace>(dispatcher, configuration, filter);
  queryBox.setMargin(0.0f);
  queryObject.setCollisionShape(&queryBox);
  queryObject.setUserIndex(-1);
  treeStack.reserve(128);
  candidates.reserve(64);
  // Runs are made as bodies grow and parts switch on, mostly after the level's first frame:
  // room for a long player body and its enemies, so that neither the runs nor their free and
  // dirty lists grow mid-level.
  constexpr std::size_t kKeptRuns = 512;
  runs.reserve(kKeptRuns);
  freeRuns.reserve(kKeptRuns);
  dirtyRuns.reserve(kKeptRuns);
}

PhysicsWorld::Impl::~Impl() {
  for (ColliderRecord& record : records) LeaveSpace(record);
}

int PhysicsWorld::Impl::Add(Collider& collider) {
  int slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<int>(records.size());
    records.emplace_back();
    // Room for every slot to come free: removing colliders mid-level grows no list.
    freeSlots.reserve(records.capacity());
  }
  ColliderRecord& record = records[static_cast<std::size_t>(slot)];
  record = ColliderRecord{};
  record.collider = &collider;
  record.serial = ++nextSerial;
  record.object = std::make_unique<btCollisionObject>();
  record.object->setUserIndex(slot);
  record.object->setCollisionFlags(collider.Shape() == ColliderShape::Mesh ? kStaticFlags : kMovingFlags);
  record.object->setActivationState(DISABLE_DEACTIVATION);
  record.layer = collider.Layer();
  record.trigger = collider.IsTrigger();
  record.parent = collider.Object().Parent();
  NoteChange(record);
  ++liveCount;
  ++registrationVersion;
  layerChanges.Bump(record.layer);
  SyncRecord(record);
  return slot;
}

void PhysicsWorld::Impl::ReserveForEveryCollider() {
  reserveAtNextPass = false;
  std::vector<Collider*> colliders;
  world.FindComponents(colliders);
  ReserveFor(colliders);
}

void PhysicsWorld::Impl::ReserveFor(std::span<Collider* const> colliders) {
  records.reserve(colliders.size());
  freeSlots.reserve(records.capacity());
  // A collider or the run it joined is one object in one of the spaces.
  for (auto& space : spaces) space->ReserveObjects(colliders.size());
  // Pairs come and go as things move; twice the colliders has been room enough for the
  // bundled levels' busiest moments. The query space makes no pairs.
  spaces[kContactSpace]->ReservePairs(2 * colliders.size());

  // Every list a collider may wait in or be listed under, for all the colliders of its layer.
  std::array<std::size_t, kUnqueryableList + 1> onList{};
  for (const Collider* collider : colliders) {
    const int layer = collider->Layer();
    ++onList[static_cast<std::size_t>(layer >= 0 && layer < kUnqueryableList ? layer : kUnqueryableList)];
  }
  for (int layer = 0; layer < kUnqueryableList; ++layer) {
    const std::size_t count = onList[static_cast<std::size_t>(layer)];
    if (count == 0) continue;
    movedByLayer[static_cast<std::size_t>(layer)].reserve(count);
    spaces[static_cast<std::size_t>(layers.CollisionMask(layer) == 0 ? kQuerySpace : kContactSpace)]->ReserveLayer(
        layer, count);
  }
  movedByLayer[kUnqueryableList].reserve(onList[kUnqueryableList]);

  // The runs the chains can make: a stretch of kRunLength per parent and layer, and one more
  // for a chain whose indices moved on while its parts were still in their old runs.
  std::vector<std::pair<const core::SceneObject*, int>> chains;
  chains.reserve(colliders.size());
  for (const Collider* collider : colliders) {
    const ColliderShape shape = collider->Shape();
    const core::SceneObject* parent = collider->Object().Parent();
    if (parent != nullptr && (shape == ColliderShape::Box || shape == ColliderShape::Sphere))
      chains.emplace_back(parent, collider->Layer());
  }
  std::sort(chains.begin(), chains.end());
  std::size_t wantedRuns = 0;
  for (std::size_t first = 0; first < chains.size();) {
    std::size_t end = first;
    while (end < chains.size() && chains[end] == chains[first]) ++end;
    wantedRuns += (end - first + kRunLength - 1) / kRunLength + 1;
    first = end;
  }
  runs.reserve(wantedRuns);
  freeRuns.reserve(runs.capacity());
  dirtyRuns.reserve(runs.capacity());
  const std::size_t made = runs.size() + spareRunMembers.size();
  if (wantedRuns <= made) return;
  spareRunMembers.reserve(spareRunMembers.size() + wantedRuns - made);
  for (std::size_t i = made; i < wantedRuns; ++i) spareRunMembers.emplace_back().reserve(2 * kRunLength);
}

void PhysicsWorld::Impl::Remove(int slot) {
  if (slot < 0 || slot >= static_cast<int>(records.size())) return;
  ColliderRecord& record = records[static_cast<std::size_t>(slot)];
  if (record.collider == nullptr) return;
  layerChanges.Bump(record.layer);
  layerChanges.Bump(record.collider->Layer());
  LeaveSpace(record);
  record = ColliderRecord{};
  freeSlots.push_back(slot);
  --liveCount;
  ++registrationVersion;
}

void PhysicsWorld::Impl::SyncAll() {
  for (ColliderRecord& record : records) {
    record.queuedUnderLayer = -1;
    if (record.collider != nullptr) SyncRecord(record);
  }
  for (std::vector<int>& list : movedByLayer) list.clear();
  listsWithMoves = 0;
  layersChanged = false;
  FlushRuns();
}

void PhysicsWorld::Impl::SyncLists(std::uint64_t lists) {
  if (layersChanged) {
    SyncAll();
    return;
  }
  lists &= listsWithMoves;
  while (lists != 0) {
    const int list = std::countr_zero(lists);
    lists &= lists - 1;
    SyncMoved(list);
  }
  FlushRuns();
}

void PhysicsWorld::Impl::SyncMoved(int layerList) {
  std::vector<int>& moved = movedByLayer[static_cast<std::size_t>(layerList)];
  for (const int slot : moved) {
    ColliderRecord& record = records[static_cast<std::size_t>(slot)];
    if (record.queuedUnderLayer != layerList) continue;
    record.queuedUnderLayer = -1;
    if (record.collider != nullptr) SyncRecord(record);
  }
  moved.clear();
  listsWithMoves &= ~(std::uint64_t{1} << layerList);
}

void PhysicsWorld::Impl::QueueSync(int slot) {
  ColliderRecord& record = records[static_cast<std::size_t>(slot)];
  const int layer = record.collider->Layer();
  const int list = layer >= 0 && layer < kUnqueryableList ? layer : kUnqueryableList;
  // Whatever changed, queries of the layer it was last mirrored under, of the one it waits
  // under and of its layer now may answer differently.
  layerChanges.Bump(layer);
  layerChanges.Bump(record.layer);
  layerChanges.Bump(record.queuedUnderLayer);
  if (record.queuedUnderLayer == list) return;
  record.queuedUnderLayer = list;
  movedByLayer[static_cast<std::size_t>(list)].push_back(slot);
  listsWithMoves |= std::uint64_t{1} << list;
}

void PhysicsWorld::Impl::SyncRecord(ColliderRecord& record) {
  Collider& collider = *record.collider;
  const unsigned shapeVersion = collider.ShapeVersion();

  const int layer = collider.Layer();
  const bool trigger = collider.IsTrigger();
  const core::SceneObject* parent = collider.Object().Parent();
  if (layer != record.layer || trigger != record.trigger || parent != record.parent) {
    record.layer = layer;
    record.trigger = trigger;
    record.parent = parent;
    record.needsRefilter = true;
  }

  const bool reshaped = shapeVersion != record.shapeVersion;
  const bool moved = TakePlacement(record, reshaped);
  if (moved || reshaped) {
    NoteChange(record);
    const ColliderRecord::Placement& placement = record.placement;
    const common::Vec3& scale = placement.lossyScale;
    // Most moves keep the scale; resizing the shape is only needed when it changed.
    if (reshaped || record.shape == nullptr || scale != record.shapeScale) {
      UpdateShape(record, scale);
      record.shapeScale = scale;
      record.reachKnown = false;
    }
    // Most colliders sit on their object's origin (every body part does).
    const common::Vec3& offset = collider.Centre();
    const common::Vec3 centre = offset == common::Vec3::Zero()
                                    ? placement.position
                                    : placement.position + placement.rotation * common::Scale(offset, scale);
    if (record.basisKnown && common::BitwiseEqual(placement.rotation, record.basisRotation)) {
      // The same rotation makes the same basis: only the origin is new.
      const btMatrix3x3 basis = record.object->getWorldTransform().getBasis();
      record.object->setWorldTransform(btTransform(basis, ToBullet(centre)));
    } else {
      record.object->setWorldTransform(btTransform(ToBullet(placement.rotation), ToBullet(centre)));
      record.basisRotation = placement.rotation;
      record.basisKnown = true;
      record.reachKnown = false;
    }
    record.shapeVersion = shapeVersion;
  }

  const int space = SpaceFor(record);
  if (record.needsRefilter || space != record.space || WantedRun(record) != record.runNumber) {
    // Re-adding runs the proxy through the pair filter against everything it overlaps.
    LeaveSpace(record);
    EnterSpace(record, space);
    NoteChange(record);
  } else if (record.space >= 0 && (moved || reshaped)) {
    if (record.run >= 0) {
      RefreshRunBox(record);
    } else {
      MoveOwnProxy(record);
    }
  }
  record.needsRefilter = false;
}

void PhysicsWorld::Impl::MoveOwnProxy(ColliderRecord& record) {
  CollisionSpace& space = *spaces[static_cast<std::size_t>(record.space)];
  if (!record.reachKnown) {
    // Meshes ask Bullet for their box every time.
    if (!CollisionSpace::ProxyReachOf(*record.object, record.ownReach)) {
      space.MoveProxy(*record.object);
      return;
    }
    record.reachKnown = true;
  }
  // CollisionSpace::MoveProxy's box, from the reach worked out for this basis and shape.
  const btVector3& origin = record.object->getWorldTransform().getOrigin();
  space.SetProxyBox(*record.object, origin - record.ownReach, origin + record.ownReach);
}

bool PhysicsWorld::Impl::TakePlacement(ColliderRecord& record, bool reshaped) {
  if (record.ownerPlaced) {
    const bool moved = record.placementPending;
    record.placementPending = false;
    return moved;
  }
  const core::Transform& transform = record.collider->GetTransform();
  const unsigned placementVersion = transform.Version();
  const bool moved = placementVersion != record.placementVersion;
  if (!moved && !reshaped) return false;
  transform.WorldPlacement(record.placement.position, record.placement.rotation, record.placement.lossyScale);
  record.placementVersion = placementVersion;
  return moved;
}

void PhysicsWorld::Impl::SetOwnerPlaced(ColliderRecord& record, bool placed) {
  if (placed == record.ownerPlaced) return;
  ++registrationVersion;
  layerChanges.Bump(record.layer);
  if (placed) {
    // Whatever the transform did until now is taken first; from here on the owner says.
    SyncRecord(record);
    record.placementPending = false;
  } else {
    record.placementVersion = ~0u;  // the transform may be anywhere by now
  }
  record.ownerPlaced = placed;
}

void PhysicsWorld::Impl::Place(int slot, const ColliderRecord::Placement& placement, int chainIndex) {
  ColliderRecord& record = records[static_cast<std::size_t>(slot)];
  if (chainIndex != record.chainIndex) {
    record.chainIndex = chainIndex;
    QueueSync(slot);  // it may belong to another run now
  }
  if (record.run >= 0 && !layersChanged && record.queuedUnderLayer < 0) {
    if (MoveRunMember(record, placement)) return;
  } else if (std::memcmp(&placement, &record.placement, sizeof placement) == 0) {
    // A part that kept its place, bit for bit, is left alone (most of a snake running
    // straight on keeps its place from one step to the next, relative to a resting parent).
    return;
  }
  record.placement = placement;
  record.placementPending = true;
  QueueSync(slot);
}

void PhysicsWorld::Impl::LeaveSpace(ColliderRecord& record) {
  record.runNumber = -1;
  if (record.space < 0) return;
  if (record.run >= 0) {
    LeaveRun(record);
  } else {
    spaces[static_cast<std::size_t>(record.space)]->Remove(*record.object, record.spaceLayer);
  }
  record.space = -1;
}

void PhysicsWorld::Impl::EnterSpace(ColliderRecord& record, int space) {
  // Decided once per entry: a record that may not join a run keeps its own proxy until it
  // enters again.
  record.runNumber = WantedRun(record);
  if (space < 0) return;
  record.space = space;
  record.spaceLayer = record.layer;
  if (space == kContactSpace && record.runNumber >= 0 && CanJoinRun(record)) {
    JoinRun(record, space);
    return;
  }
  spaces[static_cast<std::size_t>(space)]->Add(*record.object, record.layer);
}

bool PhysicsWorld::Impl::CanJoinRun(const ColliderRecord& record) const {
  // Members are tested against each other nowhere: their layer must never pair with itself.
  // What the pair filter asks of them must be the same for all: the parent decides the body,
  // unless the collider's own object has one.
  if (record.parent == nullptr || layers.Collides(record.layer, record.layer)) return false;
  const ColliderShape shape = record.collider->Shape();
  if (shape != ColliderShape::Box && shape != ColliderShape::Sphere) return false;
  return record.collider->Object().GetComponent<PhysicsBody>() == nullptr;
}

void PhysicsWorld::Impl::JoinRun(ColliderRecord& record, int space) {
  const int slot = SlotOf(record);
  for (int index = 0; index < static_cast<int>(runs.size()); ++index) {
    ColliderRun& run = runs[static_cast<std::size_t>(index)];
    if (run.members.empty() || run.parent != record.parent || run.number != record.runNumber ||
        run.layer != record.layer || run.trigger != record.trigger || run.space != space)
      continue;
    run.members.push_back(slot);
    record.run = index;
    RefreshRunBox(record);
    return;
  }
  int index;
  if (!freeRuns.empty()) {
    index = freeRuns.back();
    freeRuns.pop_back();
  } else {
    index = static_cast<int>(runs.size());
    runs.emplace_back();
    if (!spareRunMembers.empty()) {
      runs.back().members = std::move(spareRunMembers.back());
      spareRunMembers.pop_back();
    }
    // Room for every run to come free or be moved in one frame.
    freeRuns.reserve(runs.capacity());
    dirtyRuns.reserve(runs.capacity());
  }
  ColliderRun& run = runs[static_cast<std::size_t>(index)];
  run.parent = record.parent;
  run.number = record.runNumber;
  run.layer = record.layer;
  run.trigger = record.trigger;
  run.members.reserve(kRunLength);
  run.members.push_back(slot);
  if (!run.object) {
    run.shape = std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
    run.shape->setMargin(0.0f);
    run.object = std::make_unique<btCollisionObject>();
    run.object->setCollisionShape(run.shape.get());
    run.object->setCollisionFlags(kMovingFlags);
    run.object->setActivationState(DISABLE_DEACTIVATION);
    run.object->setUserIndex(RunUserIndex(index));
  }
  record.run = index;
  RefreshRunBox(record);
  // The proxy is made where the first member is; its box follows from the members.
  run.object->setWorldTransform(record.object->getWorldTransform());
  run.shape->setImplicitShapeDimensions(record.boxReach);
  run.space = space;
  spaces[static_cast<std::size_t>(space)]->Add(*run.object, run.layer);
}

void PhysicsWorld::Impl::RefreshRunBox(ColliderRecord& record) {
  CollisionSpace::ProxyReachOf(*record.object, record.boxReach);
  record.boxRotation = record.placement.rotation;
  const btVector3& origin = record.object->getWorldTransform().getOrigin();
  record.boxMin = origin - record.boxReach;
  record.boxMax = origin + record.boxReach;
  MarkRunDirty(record.run);
}

bool PhysicsWorld::Impl::MoveRunMember(ColliderRecord& record, const ColliderRecord::Placement& placement) {
  if (!PlacedAsItsBoxWasMade(record, placement.rotation, placement.lossyScale)) return false;
  if (common::BitwiseEqual(placement.position, record.placement.position)) return true;
  TakeRunMemberMove(record, placement);
  MarkRunDirty(record.run);
  layerChanges.Bump(record.layer);
  return true;
}

void PhysicsWorld::Impl::LeaveRun(ColliderRecord& record) {
  const int index = record.run;
  record.run = -1;
  ColliderRun& run = runs[static_cast<std::size_t>(index)];
  const int slot = SlotOf(record);
  const auto member = std::find(run.members.begin(), run.members.end(), slot);
  if (member != run.members.end()) {
    *member = run.members.back();
    run.members.pop_back();
  }
  if (!run.members.empty()) {
    MarkRunDirty(index);
    return;
  }
  spaces[static_cast<std::size_t>(run.space)]->Remove(*run.object, run.layer);
  run.space = -1;
  run.parent = nullptr;
  freeRuns.push_back(index);
}

void PhysicsWorld::Impl::MarkRunDirty(int index) {
  ColliderRun& run = runs[static_cast<std::size_t>(index)];
  run.changedAt = contacts.Pass();
  run.boxKnown = false;
  if (run.dirty) return;
  run.dirty = true;
  dirtyRuns.push_back(index);
}

void PhysicsWorld::Impl::FlushRuns() {
  for (const int index : dirtyRuns) {
    ColliderRun& run = runs[static_cast<std::size_t>(index)];
    run.dirty = false;
    if (run.members.empty() || run.space < 0) continue;
    if (run.boxKnown) {
      run.boxKnown = false;
      spaces[static_cast<std::size_t>(run.space)]->SetProxyBox(*run.object, run.knownMin, run.knownMax);
      continue;
    }
    const ColliderRecord& first = records[static_cast<std::size_t>(run.members.front())];
    float min[3] = {first.boxMin.x(), first.boxMin.y(), first.boxMin.z()};
    float max[3] = {first.boxMax.x(), first.boxMax.y(), first.boxMax.z()};
    for (const int slot : run.members) {
      const ColliderRecord& member = records[static_cast<std::size_t>(slot)];
      for (int axis = 0; axis < 3; ++axis) {
        min[axis] = std::min(min[axis], member.boxMin[axis]);
        max[axis] = std::max(max[axis], member.boxMax[axis]);
      }
    }
    spaces[static_cast<std::size_t>(run.space)]->SetProxyBox(*run.object, btVector3(min[0], min[1], min[2]),
                                                             btVector3(max[0], max[1], max[2]));
  }
  dirtyRuns.clear();
}

int PhysicsWorld::Impl::SlotStandingFor(const btCollisionObject& object) const {
  const int run = RunOfUserIndex(object.getUserIndex());
  if (run < 0) return object.getUserIndex();
  const ColliderRun& shared = runs[static_cast<std::size_t>(run)];
  return shared.members.empty() ? -1 : shared.members.front();
}

int PhysicsWorld::Impl::SpaceFor(const ColliderRecord& record) const {
  if (record.shape == nullptr) return -1;
  return layers.CollisionMask(record.layer) == 0 ? kQuerySpace : kContactSpace;
}

void PhysicsWorld::Impl::UpdateShape(ColliderRecord& record, const common::Vec3& lossyScale) {
  Collider& collider = *record.collider;
  switch (collider.Shape()) {
    case ColliderShape::Box: {
      const auto& box = static_cast<const BoxCollider&>(collider);
      const btVector3 half = ToBullet(Abs(common::Scale(box.Size(), lossyScale)) * 0.5f);
      if (!record.shape) {
        auto shape = std::make_unique<btBoxShape>(half);
        shape->setMargin(0.0f);  // exact sizes: small parts must not grow by Bullet's default margin
        record.shape = std::move(shape);
      }
      static_cast<btBoxShape&>(*record.shape).setImplicitShapeDimensions(half);
      break;
    }
    case ColliderShape::Sphere: {
      const auto& sphere = static_cast<const SphereCollider&>(collider);
      const common::Vec3 s = Abs(lossyScale);
      const float radius = std::abs(sphere.Radius()) * std::max({s.x, s.y, s.z});
      if (!record.shape) record.shape = std::make_unique<btSphereShape>(radius);
      static_cast<btSphereShape&>(*record.shape).setUnscaledRadius(radius);
      break;
    }
    case ColliderShape::Mesh: {
      const auto& meshCollider = static_cast<const MeshCollider&>(collider);
      if (meshCollider.Mesh() != record.mesh) {
        // A new mesh is a new shape: Bullet caches per-pair algorithms for the old one.
        LeaveSpace(record);
        record.shape.reset();
        record.meshTree.reset();
        record.mesh = meshCollider.Mesh();
        if (record.mesh && record.mesh->TriangleCount() > 0) {
          record.meshTree = meshTrees.TreeOf(record.mesh);
          record.shape = std::make_unique<btScaledBvhTriangleMeshShape>(record.meshTree.get(), ToBullet(lossyScale));
          record.object->setCollisionShape(record.shape.get());
        }
      }
      if (record.shape) record.shape->setLocalScaling(ToBullet(lossyScale));
      break;
    }
  }
  if (record.shape && record.object->getCollisionShape() != record.shape.get())
    record.object->setCollisionShape(record.shape.get());
}

void PhysicsWorld::Impl::RefilterAll() {
  for (ColliderRecord& record : records)
    if (record.collider != nullptr) record.needsRefilter = true;
  layersChanged = true;
  ++registrationVersion;
  layerChanges.BumpAll();
}

bool PhysicsWorld::Impl::CanPair(int slotA, int slotB) const {
  if (slotA < 0 || slotB < 0) return false;
  const ColliderRecord& a = records[static_cast<std::size_t>(slotA)];
  const ColliderRecord& b = records[static_cast<std::size_t>(slotB)];
  if (a.collider == nullptr || b.collider == nullptr) return false;
  if (!a.trigger && !b.trigger) return false;
  if (!layers.Collides(a.layer, b.layer)) return false;
  const PhysicsBody* body = a.collider->AttachedBody();
  return body == nullptr || body != b.collider->AttachedBody();
}

bool PhysicsWorld::Impl::IsQueryable(const ColliderRecord& record, common::LayerMask mask, TriggerRule triggers) const {
  const Collider* collider = record.collider;
  if (collider == nullptr || collider->IsBeingDestroyed()) return false;
  if ((mask & common::MaskOfLayer(collider->Layer())) == 0) return false;
  if (!collider->IsTrigger()) return true;
  return triggers == TriggerRule::Include || (triggers == TriggerRule::Global && layers.QueriesHitTriggers());
}

const ColliderRecord* PhysicsWorld::Impl::RecordOf(const btCollisionObject* object) const {
  const int slot = object->getUserIndex();
  if (slot < 0 || slot >= static_cast<int>(records.size())) return nullptr;
  const ColliderRecord& record = records[static_cast<std::size_t>(slot)];
  return record.collider != nullptr ? &record : nullptr;
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(core::World& world)
    : _impl((BulletMemory::Install(), std::make_unique<Impl>(world))) {
  LoadLayersOfTheContent();
}

void PhysicsWorld::LoadLayersOfTheContent() {
  const auto* services = _impl->world.FindSystem<assets::AssetServices>();
  if (services == nullptr || services->Store() == nullptr) return;
  std::string refused;
  const auto file = services->Store()->ResolveFile(PhysicsLayers::kResourcePath, ".json", refused);
  if (!file) {
    core::Log::Error(refused + "; the built-in physics layers are used");
    return;
  }
  try {
    _impl->layers = PhysicsLayers::Load(*file, std::string(PhysicsLayers::kResourcePath) + ".json");
  } catch (const std::exception& e) {
    core::Log::Error(std::string(e.what()) + "; the built-in physics layers are used");
  }
}

PhysicsWorld::~PhysicsWorld() {
  for (ColliderRecord& record : _impl->records)
    if (record.collider != nullptr) {
      record.collider->GetTransform().RemoveWatcher(*record.collider);
      record.collider->_registeredWith = nullptr;
      record.collider->_slot = -1;
    }
}

std::uint32_t PhysicsWorld::Stages() const { return core::StageBit(core::FrameStage::Physics); }

void PhysicsWorld::RunStage(core::FrameStage stage) {
  if (stage != core::FrameStage::Physics) return;
  Impl& impl = *_impl;
  if (impl.reserveAtNextPass) impl.ReserveForEveryCollider();
  impl.SyncIfChanged();
  // Our own sync has already moved the boxes that changed; skip the world's all-object pass.
  // The query space has no pairs; its pass only keeps its tree in shape.
  for (auto& space : impl.spaces) space->UpdatePairs(impl.dispatcher);
  impl.contacts.Gather(impl);
  impl.contacts.Deliver(impl);
}

const PhysicsLayers& PhysicsWorld::Layers() const { return _impl->layers; }

void PhysicsWorld::SetLayers(const PhysicsLayers& layers) {
  _impl->layers = layers;
  _impl->RefilterAll();
}

bool PhysicsWorld::QueriesHitTriggers() const { return _impl->layers.QueriesHitTriggers(); }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) {
  if (hit == _impl->layers.QueriesHitTriggers()) return;
  _impl->layers.SetQueriesHitTriggers(hit);
  _impl->layerChanges.BumpAll();
}

void PhysicsWorld::ReserveForColliders() { _impl->reserveAtNextPass = true; }

int PhysicsWorld::ColliderCount() const { return _impl->liveCount; }

std::uint64_t PhysicsWorld::RegistrationVersion() const { return _impl->registrationVersion; }

std::uint64_t PhysicsWorld::LayersVersion(common::LayerMask mask) {
  Impl& impl = *_impl;
  // SyncForQuery, which with nothing waiting (a world at rest) has nothing to do.
  if (impl.layersChanged || (mask & impl.listsWithMoves) != 0 || !impl.dirtyRuns.empty()) impl.SyncForQuery(mask);
  return impl.layerChanges.VersionOf(mask);
}

void PhysicsWorld::SyncColliders() { _impl->SyncIfChanged(); }

void PhysicsWorld::KeepContactAnswers(bool keep) { _impl->contacts.KeepAnswers(keep); }

void PhysicsWorld::Register(Collider& collider) {
  if (collider._registeredWith != nullptr) return;
  collider._slot = _impl->Add(collider);
  collider._registeredWith = this;
  if (collider._placedByOwner) {
    _impl->SetOwnerPlaced(_impl->records[static_cast<std::size_t>(collider._slot)], true);
  } else {
    collider.GetTransform().AddWatcher(collider);
  }
}

void PhysicsWorld::PlacementOwnerChanged(Collider& collider) {
  if (collider._registeredWith != this) return;
  ColliderRecord& record = _impl->records[static_cast<std::size_t>(collider._slot)];
  _impl->SetOwnerPlaced(record, collider._placedByOwner);
  if (collider._placedByOwner) {
    collider.GetTransform().RemoveWatcher(collider);
  } else {
    collider.GetTransform().AddWatcher(collider);
    _impl->QueueSync(collider._slot);
  }
}

void PhysicsWorld::ColliderPlaced(int slot, const common::Vec3& position, const common::Quat& rotation,
                                  const common::Vec3& lossyScale, int indexInChain) {
  _impl->Place(slot, {position, rotation, lossyScale}, indexInChain);
}

void PhysicsWorld::PlaceChain(std::span<const ChainPlacement> members, int firstIndex, const common::Quat& rotation,
                              const common::Vec3& lossyScale) {
  for (std::size_t i = 0; i < members.size(); ++i) {
    const Collider* collider = members[i].collider;
    if (collider != nullptr && collider->_placedByOwner && collider->_registeredWith != nullptr) {
      collider->_registeredWith->PlaceChainMembers(members, i, firstIndex, rotation, lossyScale);
      return;
    }
  }
}

void PhysicsWorld::PlaceChainMembers(std::span<const ChainPlacement> members, std::size_t first, int firstIndex,
                                     const common::Quat& rotation, const common::Vec3& lossyScale) {
  Impl& impl = *_impl;
  // Local copies: the records written below cannot alias them, so they stay in registers.
  const common::Quat turn = rotation;
  const common::Vec3 scale = lossyScale;
  ColliderRecord::Placement placement{common::Vec3::Zero(), turn, scale};
  // A member takes the short way of MoveRunMember when nothing waits for the whole sync and
  // it is placed as its box was worked out; the others go the way of PlaceAt. Members of one
  // run come in a row (a stretch of its chain); the union of their boxes is gathered on the
  // way and calls nothing, so it stays in registers.
  const bool shortWayOpen = !impl.layersChanged;
  RunStretch stretch;
  for (std::size_t i = first; i < members.size(); ++i) {
    Collider* collider = members[i].collider;
    if (collider == nullptr || !collider->_placedByOwner || collider->_registeredWith == nullptr) continue;
    const int chainIndex = firstIndex + static_cast<int>(i);
    const common::Vec3 position = members[i].position;
    if (collider->_registeredWith != this) {
      collider->PlaceAt(position, turn, scale, chainIndex);
      continue;
    }
    const int slot = collider->_slot;
    ColliderRecord& record = impl.records[static_cast<std::size_t>(slot)];
    if (!shortWayOpen || chainIndex != record.chainIndex || record.run < 0 || record.queuedUnderLayer >= 0 ||
        !PlacedAsItsBoxWasMade(record, turn, scale)) {
      impl.Place(slot, {position, turn, scale}, chainIndex);
      continue;
    }
    if (record.run != stretch.run) {
      stretch.Close(impl);
      stretch.Open(record.run);
    }
    if (common::BitwiseEqual(position, record.placement.position)) {
      stretch.Add(LanesOf(record.boxMin), LanesOf(record.boxMax));
      continue;
    }
    // TakeRunMemberMove, on all axes at once.
    placement.position = position;
    record.placement = placement;
    const Lanes origin{position.x, position.y, position.z, 0.0f};
    const Lanes reach = LanesOf(record.boxReach);
    const Lanes boxMin = origin - reach;
    const Lanes boxMax = origin + reach;
    Store(origin, record.object->getWorldTransform().getOrigin());
    Store(boxMin, record.boxMin);
    Store(boxMax, record.boxMax);
    stretch.moved = true;
    stretch.Add(boxMin, boxMax);
  }
  stretch.Close(impl);
}

void PhysicsWorld::Unregister(Collider& collider) {
  if (collider._registeredWith != this) return;
  collider.GetTransform().RemoveWatcher(collider);
  _impl->Remove(collider._slot);
  collider._slot = -1;
  collider._registeredWith = nullptr;
}

void PhysicsWorld::ColliderChanged(int slot) { _impl->QueueSync(slot); }

void PhysicsWorld::BodyChanged(PhysicsBody& body) {
  std::vector<Collider*> below;
  body.Object().GetComponentsInChildren(below, true);
  for (Collider* collider : below) {
    if (collider->_registeredWith != this) continue;
    _impl->records[static_cast<std::size_t>(collider->_slot)].needsRefilter = true;
    _impl->QueueSync(collider->_slot);
  }
}

}  // namespace engine::physics
