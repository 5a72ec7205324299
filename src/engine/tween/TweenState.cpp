/*
 * Records where a transform property starts and writes its value for a given progress. Begin
 * captures the start from the target, or keeps an overridden one, and must succeed before ApplyAt
 * has a start to blend from. The target handle is resolved again on each call, so a destroyed
 * object is noticed before anything is written.
 */
#include "engine/tween/TweenState.h"

namespace engine::tween {

using common::Quat;
using common::Vec3;

void TweenState::OverrideStart(const Vec3& value) {
  startOverridden = true;
  from = value;
  fromRotation = Quat::Euler(value);
  started = false;
  if (core::SceneObject* object = target.Get()) Write(object->GetTransform(), from, fromRotation, 0.0f);
}

bool TweenState::Begin() {
  core::SceneObject* object = target.Get();
  if (object == nullptr) return false;
  started = true;
  // The overridden start is already stored; reading the target here would replace it.
  if (startOverridden) return true;
  const core::Transform& transform = object->GetTransform();
  switch (kind) {
    case TweenKind::LocalPosition:
      from = transform.LocalPosition();
      break;
    case TweenKind::WorldPosition:
      from = transform.Position();
      break;
    case TweenKind::LocalScale:
      from = transform.LocalScale();
      break;
    case TweenKind::LocalRotation:
      fromRotation = transform.LocalRotation();
      break;
  }
  return true;
}

bool TweenState::ApplyAt(float t) {
  core::SceneObject* object = target.Get();
  if (object == nullptr) return false;
  const float progress = ease.Apply(t);
  // For rotations the blended vector goes unused: Write works from fromRotation and progress.
  Write(object->GetTransform(), common::Lerp(from, to, progress), fromRotation, progress);
  return true;
}

bool TweenState::ApplyStart() {
  core::SceneObject* object = target.Get();
  if (object == nullptr) return false;
  // Bypasses the ease, since an authored curve need not give 0 at time 0.
  Write(object->GetTransform(), from, fromRotation, 0.0f);
  return true;
}

void TweenState::Write(core::Transform& transform, const Vec3& value, const Quat& rotation, float progress) {
  switch (kind) {
    case TweenKind::LocalPosition:
      transform.SetLocalPosition(value);
      break;
    case TweenKind::WorldPosition:
      transform.SetPosition(value);
      break;
    case TweenKind::LocalScale:
      transform.SetLocalScale(value);
      break;
    case TweenKind::LocalRotation:
      if (rotateMode == RotateMode::AddEuler) {
        // Scaling the angles before converting keeps full turns: 360 at progress 0.5 is 180
        // degrees, whereas blending towards the rotation for 360 would show no turn.
        transform.SetLocalRotation(rotation * Quat::Euler(to * progress));
      } else {
        transform.SetLocalRotation(common::Slerp(rotation, Quat::Euler(to), progress));
      }
      break;
  }
}

void TweenState::Reset() {
  ResetPlayable();
  kind = TweenKind::LocalPosition;
  rotateMode = RotateMode::AddEuler;
  target.Reset();
  from = Vec3();
  to = Vec3();
  fromRotation = Quat::Identity();
  duration = 0.0f;
  ease.Use(EaseType::Linear);
  startOverridden = false;
  started = false;
}

}  // namespace engine::tween
