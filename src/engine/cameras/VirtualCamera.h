#pragma once

#include <cstdint>

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/cameras/CameraPose.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine::core {
class SceneObject;
}

namespace engine::cameras {

// A viewpoint that the camera blender can show. It takes part while it is switched on (its
// object active); among those taking part the live one has the highest priority, the most
// recently switched on winning a tie.
//
// It moves its own object: with a follow target it keeps the target's position plus
// `followOffset` (world axes), with a look-at target it turns to face the target's position
// plus `lookAtOffset`. Damping is the time constant, in seconds, of the approach (0 is rigid);
// a camera that has just switched on starts at its goal without damping.
class VirtualCamera : public core::Component {
 public:
  // "priority", "follow", "lookAt" (objects of the same template), "followOffset",
  // "lookAtOffset", "followDamping", "lookAtDamping" (seconds), "fieldOfView" (degrees).
  static void DescribeFields(assets::FieldList<VirtualCamera>& f);

  int Priority() const { return _priority; }
  void SetPriority(int priority) { _priority = priority; }

  core::SceneObject* Follow() const { return _follow.Get(); }
  void SetFollow(core::SceneObject* target) { _follow.Reset(target); }
  core::SceneObject* LookAt() const { return _lookAt.Get(); }
  void SetLookAt(core::SceneObject* target) { _lookAt.Reset(target); }

  const common::Vec3& FollowOffset() const { return _followOffset; }
  void SetFollowOffset(const common::Vec3& offset) { _followOffset = offset; }
  const common::Vec3& LookAtOffset() const { return _lookAtOffset; }
  void SetLookAtOffset(const common::Vec3& offset) { _lookAtOffset = offset; }
  float FollowDamping() const { return _followDamping; }
  void SetFollowDamping(float seconds) { _followDamping = seconds; }
  float LookAtDamping() const { return _lookAtDamping; }
  void SetLookAtDamping(float seconds) { _lookAtDamping = seconds; }
  float FieldOfView() const { return _fieldOfView; }
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }

  // The viewpoint as of the last camera update (its object's placement and the lens).
  CameraPose Pose() const;
  // Moves toward the follow and look-at goals by one frame of `deltaTime` seconds.
  void UpdatePose(float deltaTime);
  // Larger for cameras switched on later; orders equal priorities.
  std::uint64_t ActivationOrder() const { return _activationOrder; }

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  friend class VirtualCameraSystem;

  int _priority = 10;
  core::Handle<core::SceneObject> _follow;
  core::Handle<core::SceneObject> _lookAt;
  common::Vec3 _followOffset;
  common::Vec3 _lookAtOffset;
  float _followDamping = 0.0f;
  float _lookAtDamping = 0.0f;
  float _fieldOfView = 60.0f;

  std::uint64_t _activationOrder = 0;
  bool _snapNextUpdate = true;

  // What the last update handed the transform, and its version right after: while nothing
  // else moved the camera or its parents, handing it the same values again changes nothing.
  struct Settled {
    common::Vec3 position;
    common::Quat rotation;
    bool hasPosition = false;  // the last update handed over a position
    bool hasRotation = false;
    unsigned version = 0;
  };
  Settled _settled;
};

}  // namespace engine::cameras
