#pragma once

#include <vector>

#include "common/Curve.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Sequence.h"

namespace game::level {

// Moves a part of an obstacle back and forth between two local points, forever: a wait,
// the outward stroke, a wait, the return stroke. The part jumps to the first point when the
// schedule is built (on the first frame). Disabling kills the schedule for good.
class ObstacleMoveController : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<ObstacleMoveController>& fields);

  ObstacleMoveController();

  const std::vector<common::Vec3>& Points() const { return pointsToMove; }
  // Rebuilds the schedule (for editing tools); nothing without an object to move.
  void RefreshTween();
  const engine::tween::Sequence& MoveSequence() const { return _moveSequence; }

  // Editor-set.
  engine::core::Handle<engine::core::SceneObject> gameObjectToMove;
  std::vector<common::Vec3> pointsToMove;  // only the first two are used
  common::Curve ease;
  float moveDuration = 0.0f;
  float startDelay = 0.0f;
  float endDelay = 0.0f;

 protected:
  void OnFirstFrame() override;
  void OnSwitchedOff() override;

 private:
  engine::tween::Sequence CreateMoveSequence();

  engine::tween::Sequence _moveSequence;
};

}  // namespace game::level
