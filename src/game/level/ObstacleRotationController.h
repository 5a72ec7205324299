#pragma once

#include "common/Curve.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"
#include "game/level/RotationType.h"

namespace game::level {

// Turns a part of an obstacle about its own z axis on an endless schedule: a wait and a turn
// by rotationAngle (None, Always), or with Interval also a wait and a turn back to where it
// started, the shortest way. Built on the first frame; disabling kills it for good.
class ObstacleRotationController : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<ObstacleRotationController>& fields);

  ObstacleRotationController();

  engine::core::SceneObject* RotationGameObject() const { return rotationGameObject.Get(); }
  float RotationAngle() const { return rotationAngle; }
  // Rebuilds the schedule (for editing tools); nothing without an object to turn.
  void RefreshTween();
  const engine::tween::Sequence& RotationSequence() const { return _rotationSequence; }

  // Editor-set.
  engine::core::Handle<engine::core::SceneObject> rotationGameObject;
  common::Curve animationCurve;
  float rotationAngle = 0.0f;     // degrees, -360 to 360
  float rotationDuration = 0.0f;  // seconds, 0 to 10
  RotationType rotationType = RotationType::None;
  float startPointDelay = 0.0f;  // seconds, 0 to 10
  float endPointDelay = 0.0f;    // seconds, 0 to 10

 protected:
  void OnFirstFrame() override;
  void OnSwitchedOff() override;

 private:
  void CreateRotationSequence();

  engine::tween::Sequence _rotationSequence;
  common::Vec3 _startRotationAngle;
};

}  // namespace game::level
