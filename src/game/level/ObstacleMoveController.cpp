/*
 * Builds one endless tween sequence that carries a part between two local points. The first frame
 * builds it from the editor-set fields, and switching the component off kills it. Later changes to
 * those fields have no effect until RefreshTween kills the running sequence and builds another.
 */
#include "game/level/ObstacleMoveController.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"

namespace game::level {

void ObstacleMoveController::DescribeFields(engine::assets::FieldList<ObstacleMoveController>& fields) {
  fields.Field("gameObjectToMove", &ObstacleMoveController::gameObjectToMove)
      .Field("pointsToMove", &ObstacleMoveController::pointsToMove)
      .Field("ease", &ObstacleMoveController::ease)
      .Field("moveDuration", &ObstacleMoveController::moveDuration)
      .Range(engine::assets::FieldRange::Above(0).Usually(0, 10))
      .Field("startDelay", &ObstacleMoveController::startDelay)
      .Range(engine::assets::FieldRange::AtLeast(0).Usually(0, 5))
      .Field("endDelay", &ObstacleMoveController::endDelay)
      .Range(engine::assets::FieldRange::AtLeast(0).Usually(0, 5));
}

// An unauthored ease plays the strokes evenly rather than not at all.
ObstacleMoveController::ObstacleMoveController()
    : pointsToMove(2, common::Vec3::Zero()), ease(common::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f)) {}

void ObstacleMoveController::OnFirstFrame() { CreateMoveSequence(); }

void ObstacleMoveController::OnSwitchedOff() { _moveSequence.Kill(); }

void ObstacleMoveController::RefreshTween() {
  // Without an object the current schedule is left as it is. With an object but fewer than two
  // points, the old schedule is killed and only the logged error follows.
  if (!gameObjectToMove) return;
  _moveSequence.Kill();
  _moveSequence = {};
  _moveSequence = CreateMoveSequence();
}

engine::tween::Sequence ObstacleMoveController::CreateMoveSequence() {
  engine::core::SceneObject* target = gameObjectToMove.Get();
  if (target == nullptr || pointsToMove.size() < 2) {
    // Content error: say so once rather than crash on the missing part or points.
    engine::core::Log::Error("ObstacleMoveController on \"" + Object().Path() +
                             "\" needs an object to move and two points");
    return {};
  }
  auto& tweens = GetWorld().System<engine::tween::TweenSystem>();
  engine::core::Transform& moved = target->GetTransform();
  _moveSequence = tweens.NewSequence();
  // SetStart makes the outward stroke begin at the first point, wherever the part was placed. With
  // startDelay 1, moveDuration 2 and endDelay 0.5, one round lasts 1 + 2 + 0.5 + 2 = 5.5 seconds,
  // and -1 repeats it without end.
  _moveSequence.AppendWait(startDelay)
      .Append(tweens.MoveLocal(moved, pointsToMove[1], moveDuration).SetStart(pointsToMove[0]))
      .AppendWait(endDelay)
      .Append(tweens.MoveLocal(moved, pointsToMove[0], moveDuration))
      .SetEase(ease)
      .SetLoops(-1);
  return _moveSequence;
}

}  // namespace game::level
