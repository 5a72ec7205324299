#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace engine::physics {

class Collider;

// A kinematic body: the game moves it by moving its object, physics never does. The colliders
// on its object and on its descendants belong to it (unless a nearer PhysicsBody below claims
// them). Trigger contacts of any of them are reported to the IVolumeListener components of the
// body's object as well as to those of the collider's own object, and colliders of one body
// never touch each other.
class PhysicsBody final : public core::Component {
 public:
  // The switched-on colliders that belong to this body, appended to `out`.
  void GetColliders(std::vector<Collider*>& out) const;

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
};

}  // namespace engine::physics
