#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/ColliderRecord.h"
#include "engine/physics/ColliderRun.h"
#include "engine/physics/CollisionSpace.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/LayerChanges.h"
#include "engine/physics/MeshShapeCache.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine::physics {

// Keeps our 32-bit layer rules in the pair cache instead of Bullet's group and mask fields:
// pairs that can never produce a contact are not even created.
class LayerPairFilter final : public btOverlapFilterCallback {
 public:
  explicit LayerPairFilter(const PhysicsWorld::Impl& impl) : _impl(impl) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

 private:
  const PhysicsWorld::Impl& _impl;
};

// Colliders live in one of two spaces: those whose layer may produce contacts, and those on
// layers the matrix pairs with nothing (the ground). The second are reached by queries only,
// so they cost the contact pass nothing, and ground probes never walk the tree of a long
// snake's parts.
// The dispatcher of the contact pass, knowing its physics world so that the pass's pair test
// (a plain function to Bullet) can reach the contact tracker.
class ContactDispatcher final : public btCollisionDispatcher {
 public:
  ContactDispatcher(btCollisionConfiguration& configuration, PhysicsWorld::Impl& owner)
      : btCollisionDispatcher(&configuration), impl(owner) {
    setNearCallback(&ContactTracker::TestPair);
  }
  PhysicsWorld::Impl& impl;
};

enum SpaceIndex : int { kContactSpace = 0, kQuerySpace = 1, kSpaceCount = 2 };

struct PhysicsWorld::Impl {
  explicit Impl(core::World& world);
  // Manifolds and pair algorithms serve the pairs that involve a mesh only (boxes and spheres
  // are tested directly), and the bundled levels keep their meshes on a layer that pairs with
  // nothing. Bullet builds its pools as lists through every entry, so each entry is memory a
  // world's start touches (880 bytes a manifold): its default of 4,096 of each cost megabytes.
  // Pairs past the pool take Bullet's blocks (BulletMemory), which are kept for reuse.
  static constexpr int kMeshPairPool = 16;
  static btDefaultCollisionConstructionInfo SmallPools();
  ~Impl();

  // Registration and mirroring.
  int Add(Collider& collider);
  // PhysicsWorld::ReserveForColliders, for the colliders given or for all of the world's.
  void ReserveFor(std::span<Collider* const> colliders);
  void ReserveForEveryCollider();
  void Remove(int slot);
  void SyncAll();
  // Everything when the layer rules changed; otherwise the moved colliders of the lists in
  // `lists` (bit i for layer i, bit 32 for the unqueryable list).
  void SyncLists(std::uint64_t lists);
  void SyncIfChanged() { SyncLists(~std::uint64_t{0}); }
  // A query only needs what it can hit; the others wait for the frame's contact pass.
  void SyncForQuery(common::LayerMask mask) { SyncLists(mask); }
  void SyncMoved(int layerList);
  void QueueSync(int slot);
  void SyncRecord(ColliderRecord& record);
  // Gives a moved collider with a proxy of its own its new box.
  void MoveOwnProxy(ColliderRecord& record);
  // Whether the record's placement changed since it was last mirrored; brings
  // record.placement up to date (read from the transform only when it moved or `reshaped`).
  bool TakePlacement(ColliderRecord& record, bool reshaped);
  void SetOwnerPlaced(ColliderRecord& record, bool placed);
  void Place(int slot, const ColliderRecord::Placement& placement, int chainIndex);

  // Runs of chain neighbours sharing a proxy (ColliderRun).
  static constexpr int kRunLength = 16;
  // The stretch of its chain the record should share a proxy with, or -1.
  static int WantedRun(const ColliderRecord& record) {
    return record.ownerPlaced && record.chainIndex >= 0 ? record.chainIndex / kRunLength : -1;
  }
  bool CanJoinRun(const ColliderRecord& record) const;
  void JoinRun(ColliderRecord& record, int space);
  void LeaveRun(ColliderRecord& record);
  // A member moved, came or went (also stamps the run for the contact pass).
  void MarkRunDirty(int run);
  // The record's Bullet object or proxy box changed: pairs with it are tested again.
  void NoteChange(ColliderRecord& record) { record.changedAt = contacts.Pass(); }
  // A member's box from its Bullet object's placement.
  void RefreshRunBox(ColliderRecord& record);
  // Takes an owner's placement of a run member that only moved (same rotation, scale, shape
  // and filter settings) straight into its Bullet object and box; false when it needs the
  // whole sync.
  bool MoveRunMember(ColliderRecord& record, const ColliderRecord::Placement& placement);
  // Gives every run whose members moved, came or went its new box.
  void FlushRuns();
  // The record slot a broadphase proxy's object stands for in the pair filter: its own, or
  // the first member's of a run (members share what the filter looks at); -1 for none.
  int SlotStandingFor(const btCollisionObject& object) const;
  int SlotOf(const ColliderRecord& record) const { return static_cast<int>(&record - records.data()); }
  void UpdateShape(ColliderRecord& record, const common::Vec3& lossyScale);
  void LeaveSpace(ColliderRecord& record);
  void EnterSpace(ColliderRecord& record, int space);
  int SpaceFor(const ColliderRecord& record) const;
  void RefilterAll();

  // Rules shared by the pair filter, the contact pass and the queries.
  bool CanPair(int slotA, int slotB) const;
  bool IsQueryable(const ColliderRecord& record, common::LayerMask mask, TriggerRule triggers) const;
  const ColliderRecord* RecordOf(const btCollisionObject* object) const;

  core::World& world;
  PhysicsLayers layers;

  btDefaultCollisionConfiguration configuration{SmallPools()};
  ContactDispatcher dispatcher{configuration, *this};
  LayerPairFilter filter{*this};
  std::array<std::unique_ptr<CollisionSpace>, kSpaceCount> spaces;

  MeshShapeCache meshTrees;  // before the records, whose shapes use its trees
  std::vector<ColliderRecord> records;
  std::vector<int> freeSlots;
  std::uint64_t nextSerial = 0;
  // Slots whose collider moved since it was last mirrored, by layer (the last list for layers
  // outside 0-31, which no query can hit). An entry is live while its record still waits
  // under that layer: entries of freed slots, or of colliders that changed layer and were
  // listed again, are skipped.
  std::vector<ColliderRun> runs;
  std::vector<int> freeRuns;
  std::vector<int> dirtyRuns;
  // Member lists with room made ahead (ReserveFor), handed to runs made in play.
  std::vector<std::vector<int>> spareRunMembers;
  bool reserveAtNextPass = false;  // PhysicsWorld::ReserveForColliders was asked for
  static constexpr int kUnqueryableList = 32;
  std::array<std::vector<int>, kUnqueryableList + 1> movedByLayer;
  std::uint64_t listsWithMoves = 0;  // bit i: movedByLayer[i] is not empty
  int liveCount = 0;
  std::uint64_t registrationVersion = 0;  // see PhysicsWorld::RegistrationVersion
  LayerChanges layerChanges;               // see PhysicsWorld::LayersVersion
  bool layersChanged = true;  // the layer rules changed: every collider is filtered again

  // Query scratch, made once.
  btBoxShape queryBox{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject queryObject;
  btAlignedObjectArray<const btDbvtNode*> treeStack;
  std::vector<int> candidates;

  ContactTracker contacts;
};

}  // namespace engine::physics
