#pragma once

#include "common/Quat.h"
#include "common/Vec3.h"
#include "engine/animation/AnimationController.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/snake/view/SnakeHeadAnimationEvents.h"

namespace game::snake::view {

// The animated head at the front of the tube. It turns smoothly toward the direction the
// view gives it every frame and drives its animation controller through two parameters.
class SnakeHead : public engine::core::Component {
 public:
  static inline const int START_FAIL_TRIGGER = engine::animation::AnimationController::HashName("StartFail");
  static inline const int SHOULD_OPEN_MOUTH = engine::animation::AnimationController::HashName("IsShouldOpenMouth");

  static void DescribeFields(engine::assets::FieldList<SnakeHead>& fields);

  // Stores the turning rate (per second) and the animation's playback speed, and listens for
  // the end of a bite, which restores that speed.
  void Initialize(float lookLerpSpeed);
  void SetLookDirection(const common::Vec3& direction, const common::Vec3& upVector);
  void StartFail();
  void OpenMouth();
  void CloseMouth();

  const common::Quat& TargetLookRotation() const { return _targetLookRotation; }
  float LookLerpSpeed() const { return _lookLerpSpeed; }
  float DefaultAnimationSpeed() const { return _defaultAnimationSpeed; }

  // Editor-set; public so that code-built heads (tests, tools) can wire them.
  engine::core::Handle<engine::animation::AnimationController> _animator;
  engine::core::Handle<SnakeHeadAnimationEvents> _animationsEvents;

 protected:
  void OnFrame() override { UpdateLookDirection(); }
  // The bite subscription lasts the head's life; it must not outlive it.
  void OnRemoved() override;

 private:
  void UpdateLookDirection();
  void OnBiteCompleted_Handler();

  float _lookLerpSpeed = 0.0f;
  float _defaultAnimationSpeed = 0.0f;
  // All zeros until the first SetLookDirection: blending toward it changes nothing.
  common::Quat _targetLookRotation{0.0f, 0.0f, 0.0f, 0.0f};
  // What the target was worked out from: a snake standing still gives the same every frame.
  bool _lookKnown = false;
  common::Vec3 _lookDirection;
  common::Vec3 _lookUp;
  // The last turn: what it started from and what it left. Turned from the same rotation toward
  // the same target by the same share under the same parent, the head would be set to the
  // local rotation it already has, which only marks it and everything below it as moved.
  struct Turn {
    common::Quat from;
    common::Quat target;
    float factor = 0.0f;
    common::Quat parent;
    common::Quat local;
  };
  bool _turnKnown = false;
  Turn _lastTurn;
};

}  // namespace game::snake::view
