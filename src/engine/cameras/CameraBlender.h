#pragma once

#include "common/Curve.h"
#include "engine/cameras/CameraPose.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace engine::cameras {

class VirtualCamera;

// Sits on the real camera's object and shows the live virtual camera. When another camera
// becomes live it blends from the view it shows at that moment to the new camera, over the
// default blend duration as it is when the switch is seen (callers write it just before
// activating a camera). The first live camera, and any switch with a duration of 0, cut.
//
// Updated in the Cameras stage of the frame, after the virtual cameras have moved. It
// places its own object and sets the field of view of a render::Camera on the same object.
class CameraBlender : public core::Component {
 public:
  // "defaultBlendDuration" (seconds), "blendCurve" (progress over the blend's normalised
  // time; left empty, a smooth ease in and out).
  static void DescribeFields(assets::FieldList<CameraBlender>& f);

  // Seconds; negative values count as 0.
  float DefaultBlendDuration() const { return _defaultBlendDuration; }
  void SetDefaultBlendDuration(float seconds) { _defaultBlendDuration = seconds; }
  const common::Curve& BlendCurve() const { return _blendCurve; }
  void SetBlendCurve(common::Curve curve) { _blendCurve = std::move(curve); }

  // The camera shown, or blended to; nullptr before any camera was live.
  VirtualCamera* LiveCamera() const { return _live.Get(); }
  bool IsBlending() const { return _blending; }
  // 0..1 through the running blend (1 when not blending).
  float BlendProgress() const;
  // The duration of the running blend, as read at its switch.
  float ActiveBlendDuration() const { return _blendDuration; }
  // The view shown since the last update.
  const CameraPose& Output() const { return _output; }

  // One frame: notices a change of live camera, advances the blend and places the camera.
  void UpdateView(VirtualCamera* live, float deltaTime);

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  void StartSwitch(VirtualCamera* live);
  void Apply(const CameraPose& pose);
  float Eased(float t) const;
  // The camera on the same object, kept until the object's components change.
  render::Camera* Lens() const;

  float _defaultBlendDuration = 2.0f;
  common::Curve _blendCurve;

  core::Handle<VirtualCamera> _live;
  bool _hadLive = false;
  CameraPose _from;
  CameraPose _output;
  // The transform's version right after the last Apply: while it holds, nothing else moved
  // the camera, and applying the same pose again would change nothing.
  bool _applied = false;
  unsigned _appliedVersion = 0;
  mutable core::Handle<render::Camera> _lens;
  mutable unsigned _lensScannedAt = ~0u;  // the object's ComponentsVersion then
  bool _blending = false;
  float _blendDuration = 0.0f;
  float _elapsed = 0.0f;
};

}  // namespace engine::cameras
