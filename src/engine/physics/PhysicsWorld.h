#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/LayerType.h"
#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/WorldSystem.h"
#include "engine/physics/DebugLine.h"
#include "engine/physics/PhysicsLayers.h"
#include "engine/physics/RayHit.h"
#include "engine/physics/TriggerRule.h"

namespace engine::core {
class World;
}

namespace engine::physics {

class Collider;
class PhysicsBody;

// The collision world of one scene (world.System<PhysicsWorld>()): ray casts, box overlaps and
// trigger volumes over the colliders that are switched on. There are no dynamics.
//
// Each frame, at the physics stage, every collider takes its object's current placement, the
// pairs that overlap are found (a pair counts when at least one side is a trigger, the
// collision matrix allows the two layers, the two do not belong to the same body, and the
// shapes really penetrate or touch), and the difference from the last frame is delivered:
// OnVolumeLeft for pairs that stopped overlapping, then OnVolumeEntered for pairs that
// started, each to both sides, in the order the colliders registered. A pair whose collider
// was switched off or destroyed meanwhile ends silently (see IVolumeListener).
//
// When made, it takes its layers from the content file PhysicsLayers::kResourcePath of the
// world's resource store (AssetServices), if there is one; a malformed file is reported to the
// error log and the built-in layers are used instead.
//
// Queries are allowed at any time, also inside contact callbacks, and see every object where
// it is at that moment. Colliders being destroyed are not found by queries. Nothing here
// allocates once the world has warmed up.
class PhysicsWorld final : public core::WorldSystem {
 public:
  explicit PhysicsWorld(core::World& world);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  std::uint32_t Stages() const override;
  void RunStage(core::FrameStage stage) override;

  const PhysicsLayers& Layers() const;
  // Takes effect at once for queries; touching pairs that the new matrix excludes end, with
  // OnVolumeLeft, at the next contact pass.
  void SetLayers(const PhysicsLayers& layers);

  // The rule that TriggerRule::Global follows; true unless the layer file says otherwise.
  bool QueriesHitTriggers() const;
  void SetQueriesHitTriggers(bool hit);

  // The nearest collider of a layer in `mask` along the ray, within maxDistance of the origin.
  // A zero direction or a negative length hits nothing, nor does a ray hit a box or sphere it
  // starts in. `outHit` is written only on a hit, apart from outHit.hit, which is always written.
  bool CastRay(const common::Vec3& origin, const common::Vec3& direction, float maxDistance,
               common::LayerMask mask, RayHit& outHit, TriggerRule triggers = TriggerRule::Global);
  bool CastRay(const common::Vec3& origin, const common::Vec3& direction, float maxDistance,
               common::LayerMask mask, TriggerRule triggers = TriggerRule::Global);

  // Writes the colliders of a layer in `mask` that penetrate or touch the box into `out`,
  // from slot 0 on, at most out.size() of them, and returns how many it wrote. Slots beyond
  // the count keep what they held.
  int OverlapBox(const common::Vec3& centre, const common::Vec3& halfExtents, const common::Quat& orientation,
                 std::span<core::Handle<Collider>> out, common::LayerMask mask,
                 TriggerRule triggers = TriggerRule::Global);

  // Appends the outlines of all registered colliders, in world space.
  void CollectOutlines(std::vector<DebugLine>& out);

  // One collider of a chain that its owner places in one pass (PlaceChain), and the world
  // position of its object.
  struct ChainPlacement {
    Collider* collider = nullptr;
    common::Vec3 position;
  };
  // Collider::PlaceAt for every collider of `members` that is placed by its owner (null
  // entries are skipped), each at its position, all with the same rotation and overall scale,
  // and with chain index `firstIndex` plus its place in `members`. The result is that of the
  // calls one by one; a body of a thousand parts that only moved costs a short pass over
  // their records instead of a call chain per part, and each shared proxy's box comes out
  // of the same pass. Each collider is placed in the world it is registered with.
  static void PlaceChain(std::span<const ChainPlacement> members, int firstIndex, const common::Quat& rotation,
                         const common::Vec3& lossyScale);

  // Makes room, sized from every collider the world holds (switched on or not), for all of
  // them to register, move and share proxies without growing a list in play. Asked for when a
  // level is built, it is made at the next contact pass, by which the first-frame callbacks
  // have made what they make (an enemy builds its body there).
  void ReserveForColliders();

  int ColliderCount() const;
  // Moves on whenever a collider registers or leaves, starts or stops being placed by its
  // owner, or the layer rules change: an owner whose last PlaceChain handed over placements
  // that still stand, and that sees the same count, would have that call change nothing.
  std::uint64_t RegistrationVersion() const;
  // Brings the colliders of the layers in `mask` up to date, as a query over them does first,
  // and returns their change count (LayerChanges): it moves on whenever one of them
  // registered, left, moved, was resized or switched its trigger flag or layer, or the rules
  // of queries changed. A query over those layers asked with the same arguments while the
  // count stands gives the same answer, unless a collider it found has since been asked to
  // be destroyed (which takes it out of queries at once, and out of the count at the end of
  // the frame). A layer change of a collider placed by its owner reaches the world only with
  // its next placement.
  std::uint64_t LayersVersion(common::LayerMask mask);
  // On (as made), a pair of boxes and spheres whose sides did not move, change shape or come
  // and go since the last contact pass keeps that pass's answer instead of being tested
  // again; the contacts are the same either way (tests compare the two).
  void KeepContactAnswers(bool keep);

  // Brings every collider to its object's current placement and shape. Queries and the
  // contact pass call it; nobody else needs to.
  void SyncColliders();

  struct Impl;

 private:
  friend class Collider;
  friend class PhysicsBody;
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  // A registered collider changed its centre, size, mesh or trigger flag, or its placement or
  // layer may have changed: it is mirrored again before the next query or contact pass.
  void ColliderChanged(int slot);
  // The collider started or stopped being placed by its owner (Collider::SetPlacedByOwner).
  void PlacementOwnerChanged(Collider& collider);
  // Its owner moved an owner-placed collider.
  void ColliderPlaced(int slot, const common::Vec3& position, const common::Quat& rotation,
                      const common::Vec3& lossyScale, int indexInChain);
  // A body was switched on or off: the colliders below it pair differently now.
  void BodyChanged(PhysicsBody& body);
  void LoadLayersOfTheContent();
  // PlaceChain for the members registered with this world, from `first` on.
  void PlaceChainMembers(std::span<const ChainPlacement> members, std::size_t first, int firstIndex,
                         const common::Quat& rotation, const common::Vec3& lossyScale);

  std::unique_ptr<Impl> _impl;
};

}  // namespace engine::physics
