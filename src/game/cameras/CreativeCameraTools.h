#pragma once

#include <vector>

#include "engine/assets/FieldList.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/cameras/SwitchCameraTrigger.h"
#include "game/cameras/VirtualCameraSettings.h"

namespace game::cameras {

// Switches between a fixed set of virtual cameras by key presses and when the snake passes
// camera-switch volumes; exactly one listed camera is live at a time. Switching writes the
// blend duration of the camera switched to onto the blender first. Off unless isEnabled is
// set: a disabled tool says so in the log and removes itself.
//
// A number (from a key, a volume or startCameraIndex) without a settings entry switches
// nothing and writes one error line; with no entry for the start number no listed camera is
// live until the first switch.
class CreativeCameraTools : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<CreativeCameraTools>& fields);

  engine::cameras::VirtualCamera* CurrentCamera() const { return currentCamera.Get(); }
  int CurrentCameraIndex() const { return _currentCameraIndex; }

  // Editor-set.
  std::vector<engine::core::Handle<SwitchCameraTrigger>> _cameraTriggers;
  std::vector<VirtualCameraSettings> _camerasSettings;
  bool isEnabled = false;
  int startCameraIndex = 0;

 protected:
  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFrame() override;

 private:
  void ActivateCameraByIndex(int cameraIndex);
  const VirtualCameraSettings* GetSettingsByIndex(int cameraIndex) const;
  void CameraTriggerOnEnter_Handler(int cameraIndex);
  void CameraTriggerOnExit_Handler(int cameraIndex);
  static void SetCameraActive(const engine::core::Handle<engine::cameras::VirtualCamera>& camera, bool active);

  engine::core::Handle<engine::cameras::CameraBlender> _cameraBrain;
  engine::core::Handle<engine::cameras::VirtualCamera> currentCamera;
  int _currentCameraIndex = 0;
};

}  // namespace game::cameras
