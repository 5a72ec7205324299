#pragma once

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/PlayableState.h"
#include "engine/tween/TweenEase.h"
#include "engine/tween/TweenKind.h"

namespace engine::tween {

// One tween of a transform property: where it goes, how long it takes, and the start value
// it took (at its first update, or at once when overridden).
class TweenState : public PlayableState {
 public:
  TweenKind kind = TweenKind::LocalPosition;
  RotateMode rotateMode = RotateMode::AddEuler;
  core::Handle<core::SceneObject> target;
  common::Vec3 from;
  common::Vec3 to;  // position or scale; Euler degrees for rotations
  common::Quat fromRotation;
  float duration = 0.0f;
  TweenEase ease;
  bool startOverridden = false;
  bool started = false;

  // Fixes the start value to `value` and puts the target there now.
  void OverrideStart(const common::Vec3& value);
  // Takes the start value from the target unless it was overridden; false when the target is gone.
  bool Begin();
  // Puts the target where the tween is at normalised time t (eased here); false when the target is gone.
  bool ApplyAt(float t);
  // Puts the target back at the start value; false when the target is gone.
  bool ApplyStart();

  void Reset();

 private:
  void Write(core::Transform& transform, const common::Vec3& value, const common::Quat& rotation, float progress);
};

}  // namespace engine::tween
