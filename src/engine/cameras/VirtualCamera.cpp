/*
 * Moves a virtual camera's own object toward its goals and reports the result as a pose.
 * UpdatePose handles the position first and the rotation second, because the facing direction
 * depends on where the camera now stands. What it handed the transform is remembered along with
 * the transform's version, so a camera at rest causes no further writes.
 */
#include "engine/cameras/VirtualCamera.h"

#include <cmath>

#include "common/BitwiseEqual.h"
#include "engine/assets/Reflection.h"
#include "engine/cameras/VirtualCameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine::cameras {

using common::Quat;
using common::Vec3;

namespace {

// The share of the remaining way covered in one frame by an exponential approach with the
// given time constant; frame-rate independent, and 1 (rigid) for no damping.
float ApproachFactor(float damping, float deltaTime) {
  if (damping <= 0.0f) return 1.0f;
  // Damping 0.5 and a frame of 0.1 s cover 1 - exp(-0.2), about 0.18 of the way. Two frames of
  // 0.05 s leave the same remainder, as the exponentials multiply.
  return 1.0f - std::exp(-deltaTime / damping);
}

}  // namespace

void VirtualCamera::DescribeFields(assets::FieldList<VirtualCamera>& f) {
  f.Field("priority", &VirtualCamera::_priority)
      .Field("follow", &VirtualCamera::_follow)
      .Field("lookAt", &VirtualCamera::_lookAt)
      .Field("followOffset", &VirtualCamera::_followOffset)
      .Field("lookAtOffset", &VirtualCamera::_lookAtOffset)
      .Field("followDamping", &VirtualCamera::_followDamping)
      .Range(assets::FieldRange::Any().Usually(0, 10))
      .Field("lookAtDamping", &VirtualCamera::_lookAtDamping)
      .Range(assets::FieldRange::Any().Usually(0, 10))
      .Field("fieldOfView", &VirtualCamera::_fieldOfView)
      .Range(assets::FieldRange::Above(0).Below(180).Usually(10, 120));
}

CameraPose VirtualCamera::Pose() const {
  const core::Transform& t = GetTransform();
  return {t.Position(), t.Rotation(), _fieldOfView};
}

void VirtualCamera::UpdatePose(float deltaTime) {
  core::Transform& t = GetTransform();
  const bool snap = _snapNextUpdate;
  // Used up by this update even if no target is set, so a target given later is approached with
  // damping.
  _snapNextUpdate = false;
  const bool untouched = t.Version() == _settled.version;
  // Copied before the flags are cleared, since the comparisons below need last frame's values. A
  // goal not handled this frame leaves its flag false, which forces a write when it returns.
  const Settled before = _settled;
  _settled.hasPosition = false;
  _settled.hasRotation = false;

  if (const core::SceneObject* target = _follow.Get()) {
    const Vec3 goal = target->GetTransform().Position() + _followOffset;
    const float k = snap ? 1.0f : ApproachFactor(_followDamping, deltaTime);
    const Vec3 position = common::Lerp(t.Position(), goal, k);
    if (!untouched || !before.hasPosition || !common::BitwiseEqual(position, before.position)) t.SetPosition(position);
    _settled.position = position;
    _settled.hasPosition = true;
  }
  if (const core::SceneObject* target = _lookAt.Get()) {
    const Vec3 toTarget = target->GetTransform().Position() + _lookAtOffset - t.Position();
    // Squared length, so the limit is a distance of 1e-6. Closer than that there is no usable
    // direction, and the rotation stays as it is.
    if (toTarget.SqrMagnitude() > 1e-12f) {
      const Quat goal = Quat::LookRotation(toTarget, Vec3::Up());
      const float k = snap ? 1.0f : ApproachFactor(_lookAtDamping, deltaTime);
      const Quat rotation = common::Slerp(t.Rotation(), goal, k);
      // The local rotation comes from the parents' rotation and this alone, not the position.
      if (!untouched || !before.hasRotation || !common::BitwiseEqual(rotation, before.rotation)) t.SetRotation(rotation);
      _settled.rotation = rotation;
      _settled.hasRotation = true;
    }
  }
  // Taken after both writes; an earlier reading would make every moving camera look touched from
  // outside.
  _settled.version = t.Version();
}

void VirtualCamera::OnSwitchedOn() {
  _snapNextUpdate = true;
  GetWorld().System<VirtualCameraSystem>().AddCamera(*this);
}

void VirtualCamera::OnSwitchedOff() {
  if (VirtualCameraSystem* system = GetWorld().FindSystem<VirtualCameraSystem>()) system->RemoveCamera(*this);
}

}  // namespace engine::cameras
