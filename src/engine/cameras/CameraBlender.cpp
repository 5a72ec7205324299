/*
 * Turns the live virtual camera's pose into the placement of this object and the field of view of
 * its lens. UpdateView is the frame's entry: it detects a switch, advances the clock of a running
 * blend and hands one pose to Apply, which writes only when something differs. The output pose
 * links the steps, being both what was last shown and where the next blend starts.
 */
#include "engine/cameras/CameraBlender.h"

#include <algorithm>

#include "common/BitwiseEqual.h"
#include "common/MathRules.h"
#include "engine/assets/Reflection.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/cameras/VirtualCameraSystem.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine::cameras {

namespace {

CameraPose Mix(const CameraPose& a, const CameraPose& b, float t) {
  return {common::Lerp(a.position, b.position, t), common::Slerp(a.rotation, b.rotation, t),
          common::Lerp(a.fieldOfView, b.fieldOfView, t)};
}

}  // namespace

void CameraBlender::DescribeFields(assets::FieldList<CameraBlender>& f) {
  f.Field("defaultBlendDuration", &CameraBlender::_defaultBlendDuration)
      .Range(assets::FieldRange::Any().Usually(0, 10))
      .Field("blendCurve", &CameraBlender::_blendCurve);
}

float CameraBlender::BlendProgress() const {
  if (!_blending || _blendDuration <= 0.0f) return 1.0f;
  // Summed frame times drift below the exact total: a blend of n frames ends on frame n.
  constexpr float kFrameSumSlack = 1e-5f;
  // With a duration of 0.1 s, a sum of 0.099995 already counts as finished, so no extra frame is
  // spent on the last sliver.
  if (_elapsed >= _blendDuration - kFrameSumSlack) return 1.0f;
  return common::Clamp01(_elapsed / _blendDuration);
}

void CameraBlender::UpdateView(VirtualCamera* live, float deltaTime) {
  // The handle reads null once its camera is destroyed, so a replacement is seen as a switch even
  // then.
  if (live != _live.Get()) StartSwitch(live);
  if (live == nullptr) return;  // nothing to show: hold the last view

  const CameraPose target = live->Pose();
  if (_blending) {
    _elapsed += deltaTime;
    const float t = BlendProgress();
    if (t >= 1.0f) _blending = false;
    // The target moves during a blend, so it is mixed in afresh each frame. The final frame
    // applies it directly, so the view lands exactly even if the curve does not end at 1.
    Apply(_blending ? Mix(_from, target, Eased(t)) : target);
  } else {
    Apply(target);
  }
}

float CameraBlender::Eased(float t) const {
  // Smoothstep: 0.25 gives 0.0625 * 2.5 = 0.15625, with zero slope at both ends.
  if (_blendCurve.Empty()) return t * t * (3.0f - 2.0f * t);
  return _blendCurve.Evaluate(t);
}

void CameraBlender::StartSwitch(VirtualCamera* live) {
  _live.Reset(live);
  if (live == nullptr) {
    _blending = false;
    return;
  }
  _blendDuration = std::max(_defaultBlendDuration, 0.0f);
  // Blend from what is on screen now, which may itself be halfway through a blend.
  _from = _output;
  _elapsed = 0.0f;
  // The flag is not cleared when the live camera goes away, so a camera arriving after such a gap
  // blends from the held view.
  _blending = _hadLive && _blendDuration > 0.0f;
  _hadLive = true;
}

render::Camera* CameraBlender::Lens() const {
  const render::Camera* cached = _lens.Get();
  // A lens marked for destruction still resolves through its handle until the frame ends, so the
  // flag forces a new lookup. A null result is kept too, sparing objects without a lens a search
  // each frame.
  if (_lensScannedAt != Object().ComponentsVersion() || (cached != nullptr && cached->IsBeingDestroyed())) {
    _lens.Reset(GetComponent<render::Camera>());
    _lensScannedAt = Object().ComponentsVersion();
  }
  return _lens.Get();
}

void CameraBlender::Apply(const CameraPose& pose) {
  core::Transform& t = GetTransform();
  render::Camera* camera = Lens();
  // This must run before the output is overwritten. The lens is compared separately because the
  // transform's version does not cover its field of view.
  const bool same = _applied && common::BitwiseEqual(pose, _output) && t.Version() == _appliedVersion &&
                    (camera == nullptr || common::BitwiseEqual(camera->FieldOfView(), pose.fieldOfView));
  _output = pose;
  if (same) return;
  t.SetPositionAndRotation(pose.position, pose.rotation);
  if (camera != nullptr) camera->SetFieldOfView(pose.fieldOfView);
  _applied = true;
  // Read after the write, so that our own change does not look like an outside move next frame.
  _appliedVersion = t.Version();
}

void CameraBlender::OnSwitchedOn() {
  const core::Transform& t = GetTransform();
  const render::Camera* camera = GetComponent<render::Camera>();
  _output = {t.Position(), t.Rotation(), camera != nullptr ? camera->FieldOfView() : _output.fieldOfView};
  _applied = false;  // taken from the transform, never handed to it
  GetWorld().System<VirtualCameraSystem>().AddBlender(*this);
}

void CameraBlender::OnSwitchedOff() {
  if (VirtualCameraSystem* system = GetWorld().FindSystem<VirtualCameraSystem>()) system->RemoveBlender(*this);
}

}  // namespace engine::cameras
