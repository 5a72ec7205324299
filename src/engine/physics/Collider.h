#pragma once

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/PlacementWatcher.h"

namespace engine::physics {

class PhysicsBody;
class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Mesh };

// Base of the collider components. A collider takes part in the physics world while it is
// switched on (enabled, on an active object, not being destroyed): it registers with the
// world's PhysicsWorld in OnSwitchedOn and leaves it in OnSwitchedOff. Its physics layer is
// its object's layer.
//
// A collider follows its object's world placement (position, rotation and overall scale);
// the physics world picks up moves before every contact pass and every query, so a query
// made right after moving an object sees it where it is now.
class Collider : public core::Component, private core::PlacementWatcher {
 public:
  ~Collider() override;

  // Editor-set fields: "centre" [x, y, z], "isTrigger".
  static void DescribeFields(assets::FieldList<Collider>& fields);

  virtual ColliderShape Shape() const = 0;

  // Offset of the shape from the object's origin, in the object's own axes and scale.
  const common::Vec3& Centre() const { return _centre; }
  void SetCentre(const common::Vec3& centre);

  // A trigger volume reports contacts (IVolumeListener); a solid collider is only seen by
  // queries, and by the contacts of trigger volumes.
  bool IsTrigger() const { return _trigger; }
  void SetTrigger(bool trigger);

  int Layer() const;

  // The nearest switched-on PhysicsBody on this object or above it, or nullptr.
  PhysicsBody* AttachedBody() const;

  // Bumped whenever the shape's own settings (centre, size, radius, mesh) change.
  unsigned ShapeVersion() const { return _shapeVersion; }

  // For an owner that moves the collider's object itself, every frame, and knows where it
  // ends up (a snake's body part follows its node): while placed by its owner, the collider
  // no longer follows its transform; it stays where the last PlaceAt put it (at first, where
  // its object was when it was switched on). The placement is the object's world position,
  // rotation and overall scale, exactly as its transform would give them, so that queries
  // and contacts answer as they would for the transform. Hundreds of parts moved each frame
  // then cost no change notices and no walk up the transform chain.
  //
  // `indexInChain` (0 on, or -1 for none) is the collider's place in a chain of colliders of
  // one parent that its owner places together (a body part's node index): neighbours in the
  // chain may share one broadphase proxy, which is all it changes.
  void SetPlacedByOwner(bool placed);
  bool IsPlacedByOwner() const { return _placedByOwner; }
  void PlaceAt(const common::Vec3& position, const common::Quat& rotation, const common::Vec3& lossyScale,
               int indexInChain = -1);

 protected:
  Collider() = default;

  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

  // Subclasses call it when a setting of their shape changed.
  void MarkShapeChanged();

  // While registered, the collider watches its transform and tells the physics world it moved.
  void PlacementChanged() final;

 private:
  friend class PhysicsWorld;

  common::Vec3 _centre;
  bool _trigger = false;
  unsigned _shapeVersion = 0;
  bool _placedByOwner = false;
  PhysicsWorld* _registeredWith = nullptr;
  int _slot = -1;
};

}  // namespace engine::physics
