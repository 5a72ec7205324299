#pragma once

// Internal to the physics folder.

#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ColliderRecord.h"
#include "engine/physics/ContactTracker.h"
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

struct PhysicsWorld::Impl {
  explicit Impl(core::World& world);
  ~Impl();

  // Registration and mirroring.
  int Add(Collider& collider);
  void Remove(int slot);
  void SyncAll();
  void SyncIfMoved();
  void SyncRecord(ColliderRecord& record);
  void UpdateShape(ColliderRecord& record, const common::Vec3& lossyScale);
  void Refilter(ColliderRecord& record);
  void RefilterAll();

  // Rules shared by the pair filter, the contact pass and the queries.
  bool CanPair(int slotA, int slotB) const;
  bool IsQueryable(const ColliderRecord& record, common::LayerMask mask, TriggerRule triggers) const;
  const ColliderRecord* RecordOf(const btCollisionObject* object) const;

  core::World& world;
  PhysicsLayers layers;

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;
  btCollisionWorld collisionWorld{&dispatcher, &broadphase, &configuration};
  LayerPairFilter filter{*this};

  std::vector<ColliderRecord> records;
  std::vector<int> freeSlots;
  std::uint64_t nextSerial = 0;
  std::uint64_t syncedPlacementSerial = ~std::uint64_t{0};
  int liveCount = 0;
  bool shapesChanged = true;  // a collider changed its own settings since the last sync

  // Query scratch, made once.
  btBoxShape queryBox{btVector3(0.5f, 0.5f, 0.5f)};
  btCollisionObject queryObject;
  btAlignedObjectArray<const btDbvtNode*> treeStack;
  std::vector<int> candidates;

  ContactTracker contacts;
};

}  // namespace engine::physics
