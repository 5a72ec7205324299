#pragma once

#include "common/Event.h"
#include "engine/core/Component.h"
#include "engine/physics/IVolumeListener.h"

namespace engine::physics {
class Collider;
}

namespace game::level {

// Relays the trigger contacts of the colliders on its object (or of the body it belongs to)
// as two events. It filters nothing: each subscriber decides what the other collider means,
// as a rule by its object's layer.
class CollisionHandler : public engine::core::Component, public engine::physics::IVolumeListener {
 public:
  CollisionHandler() = default;

  // A collider stopped overlapping the trigger volume.
  common::Event<engine::physics::Collider&> OnExit;
  // A collider started overlapping the trigger volume.
  common::Event<engine::physics::Collider&> OnEnter;

  void OnVolumeEntered(engine::physics::Collider& other) override { OnEnter.Raise(other); }
  void OnVolumeLeft(engine::physics::Collider& other) override { OnExit.Raise(other); }
};

}  // namespace game::level
