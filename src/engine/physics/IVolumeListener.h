#pragma once

namespace engine::physics {

class Collider;

// Implemented by components that want to hear trigger contacts. The physics world looks for
// it on the object of each collider involved in a contact and, when that collider belongs to
// a PhysicsBody on another object, on the body's object as well (the collider's own object
// first).
//
// Timing: both callbacks run during the physics stage of the frame, after every contact of the
// frame has been found, so a handler may move, disable, deactivate or destroy anything. Only
// components that are switched on are called. A collider that is disabled, or whose object is
// deactivated or destroyed, inside a handler receives and causes no further callbacks that
// frame; the contacts it had end silently, without OnVolumeLeft.
class IVolumeListener {
 public:
  virtual ~IVolumeListener() = default;

  // `other` started to overlap one of the colliders this listener hears, this frame.
  virtual void OnVolumeEntered(Collider& other) { (void)other; }
  // `other` stopped overlapping it. Not called when either side was switched off or destroyed.
  virtual void OnVolumeLeft(Collider& other) { (void)other; }

 protected:
  IVolumeListener() = default;
  IVolumeListener(const IVolumeListener&) = default;
  IVolumeListener& operator=(const IVolumeListener&) = default;
};

}  // namespace engine::physics
