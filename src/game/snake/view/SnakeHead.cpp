/*
 * Blends the head toward a stored target rotation each frame and switches the animator's mouth and
 * fail parameters. SetLookDirection only records the target; the transform moves later, in
 * UpdateLookDirection. Initialize comes first, because the turning rate is zero and no bite
 * handler is subscribed until it runs.
 */
#include "game/snake/view/SnakeHead.h"

#include "common/BitwiseEqual.h"
#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game::snake::view {

void SnakeHead::DescribeFields(engine::assets::FieldList<SnakeHead>& fields) {
  fields.Field("_animator", &SnakeHead::_animator).Field("_animationsEvents", &SnakeHead::_animationsEvents);
}

void SnakeHead::Initialize(float lookLerpSpeed) {
  _lookLerpSpeed = lookLerpSpeed;
  // Whatever speed the animator has at this moment is what the end of a bite restores.
  _defaultAnimationSpeed = _animator->Speed();
  _animationsEvents->OnBiteCompleted.Subscribe<&SnakeHead::OnBiteCompleted_Handler>(this);
}

void SnakeHead::SetLookDirection(const common::Vec3& direction, const common::Vec3& upVector) {
  if (_lookKnown && common::BitwiseEqual(direction, _lookDirection) && common::BitwiseEqual(upVector, _lookUp)) return;
  _targetLookRotation = common::Quat::LookRotation(direction, upVector);
  _lookKnown = true;
  _lookDirection = direction;
  _lookUp = upVector;
}

void SnakeHead::StartFail() { _animator->SetTrigger(START_FAIL_TRIGGER); }

void SnakeHead::OpenMouth() { _animator->SetBool(SHOULD_OPEN_MOUTH, true); }

void SnakeHead::CloseMouth() { _animator->SetBool(SHOULD_OPEN_MOUTH, false); }

void SnakeHead::UpdateLookDirection() {
  engine::core::Transform& transform = GetTransform();
  // A share of the remaining turn, not an angle: rate 5 over 0.02 s gives 0.1.
  const float factor = _lookLerpSpeed * GetWorld().DeltaTime();
  const engine::core::Transform* parent = transform.Parent();
  const Turn turn{transform.Rotation(), _targetLookRotation, factor,
                  parent != nullptr ? parent->Rotation() : common::Quat::Identity(), transform.LocalRotation()};
  if (_turnKnown && common::BitwiseEqual(turn, _lastTurn)) return;
  transform.SetRotation(common::Blend(turn.from, turn.target, turn.factor));
  _lastTurn = turn;
  // Read back after the turn, so a local rotation changed elsewhere before the next frame fails
  // the comparison and is blended again.
  _lastTurn.local = transform.LocalRotation();
  _turnKnown = true;
}

void SnakeHead::OnRemoved() {
  // The events component may already be gone, leaving nothing to unsubscribe from.
  if (SnakeHeadAnimationEvents* events = _animationsEvents.Get())
    events->OnBiteCompleted.Unsubscribe<&SnakeHead::OnBiteCompleted_Handler>(this);
}

void SnakeHead::OnBiteCompleted_Handler() { _animator->SetSpeed(_defaultAnimationSpeed); }

}  // namespace game::snake::view
