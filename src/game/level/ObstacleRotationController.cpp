/*
 * Turns a part about its local z axis with an endless tween sequence. The first frame builds the
 * sequence, RefreshTween replaces it and switching the component off kills it. The rotation type
 * decides whether a round also holds a wait and a turn back to the start.
 */
#include "game/level/ObstacleRotationController.h"

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::level {

void ObstacleRotationController::DescribeFields(engine::assets::FieldList<ObstacleRotationController>& fields) {
  fields.Field("rotationGameObject", &ObstacleRotationController::rotationGameObject)
      .Field("animationCurve", &ObstacleRotationController::animationCurve)
      .Field("rotationAngle", &ObstacleRotationController::rotationAngle)
      .Range(engine::assets::FieldRange::Any().Usually(-360, 360))
      .Field("rotationDuration", &ObstacleRotationController::rotationDuration)
      .Range(engine::assets::FieldRange::Above(0).Usually(0, 10))
      .Field("rotationType", &ObstacleRotationController::rotationType)
      .Field("startPointDelay", &ObstacleRotationController::startPointDelay)
      .Range(engine::assets::FieldRange::AtLeast(0).Usually(0, 5))
      .Field("endPointDelay", &ObstacleRotationController::endPointDelay)
      .Range(engine::assets::FieldRange::AtLeast(0).Usually(0, 5));
}

// An unauthored ease turns evenly rather than not at all.
ObstacleRotationController::ObstacleRotationController()
    : animationCurve(common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void ObstacleRotationController::OnFirstFrame() { CreateRotationSequence(); }

void ObstacleRotationController::OnSwitchedOff() { _rotationSequence.Kill(); }

void ObstacleRotationController::RefreshTween() {
  if (!rotationGameObject) return;
  _rotationSequence.Kill();
  CreateRotationSequence();
}

void ObstacleRotationController::CreateRotationSequence() {
  engine::core::SceneObject* target = rotationGameObject.Get();
  // OnFirstFrame comes here without testing the handle, so a missing object is caught here and
  // simply leaves nothing to play.
  if (target == nullptr) return;
  auto& tweens = GetWorld().System<engine::tween::TweenSystem>();
  engine::core::Transform& turned = target->GetTransform();
  // Read when the sequence is built: the turn back leads to the pose the part had at that moment,
  // not to zero.
  _startRotationAngle = turned.LocalRotation().ToEuler();
  _rotationSequence = tweens.NewSequence();
  // The angle is added to the present rotation: from z 30 with rotationAngle 90 the part turns to
  // 120.
  _rotationSequence.AppendWait(startPointDelay)
      .Append(tweens.RotateLocal(turned, {0.0f, 0.0f, rotationAngle}, rotationDuration,
                                 engine::tween::RotateMode::AddEuler));
  if (rotationType == RotationType::Interval) {
    // The way back has a fixed target, the stored start rotation, and takes rotationDuration
    // again. With startPointDelay 1, rotationDuration 2 and endPointDelay 0.5 a round lasts 5.5
    // seconds here, and 3 seconds for the other types, which have no second wait or turn.
    _rotationSequence.AppendWait(endPointDelay)
        .Append(tweens.RotateLocal(turned, _startRotationAngle, rotationDuration, engine::tween::RotateMode::Shortest));
  }
  _rotationSequence.SetEase(animationCurve).SetLoops(-1);
}

}  // namespace game::level
