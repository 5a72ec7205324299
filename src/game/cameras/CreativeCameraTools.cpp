/*
 * Sets up the start camera on creation, then leads two kinds of request into
 * ActivateCameraByIndex: keys polled in OnFrame, and numbers raised by the triggers while this
 * component is subscribed to them. A request carries the Index of a settings entry, not its place
 * in the list. It is compared with _currentCameraIndex first, so asking again for the current
 * number does nothing.
 */
#include "game/cameras/CreativeCameraTools.h"

#include <set>
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/infrastructure/GameSceneReferences.h"

namespace game::cameras {

void CreativeCameraTools::DescribeFields(engine::assets::FieldList<CreativeCameraTools>& fields) {
  fields.Field("_cameraTriggers", &CreativeCameraTools::_cameraTriggers)
      .Field("_camerasSettings", &CreativeCameraTools::_camerasSettings)
      .CheckAll([](const CreativeCameraTools& tools, engine::assets::ReadContext& context) {
        // Cameras are found by number: a second entry with the same number is never used.
        std::set<int> seen;
        // insert reports false in its second member when the number was already seen. This only
        // warns, so the data is still accepted.
        for (const VirtualCameraSettings& settings : tools._camerasSettings)
          if (!seen.insert(settings.Index).second)
            context.Warn("two cameras have the switch number " + std::to_string(settings.Index) +
                         "; only the first is ever switched to");
      })
      .Field("isEnabled", &CreativeCameraTools::isEnabled)
      .Field("startCameraIndex", &CreativeCameraTools::startCameraIndex);
}

void CreativeCameraTools::SetCameraActive(const engine::core::Handle<engine::cameras::VirtualCamera>& camera,
                                          bool active) {
  // A handle that yields no camera is skipped, so callers need not check it first.
  if (engine::cameras::VirtualCamera* c = camera.Get()) c->Object().SetActive(active);
}

void CreativeCameraTools::OnCreated() {
  if (!isEnabled) {
    engine::core::Log::Error("Creative camera tools has been destroyed. Enable component or remove it.");
    GetWorld().Destroy(*this);
    // Leaves before any camera is touched, so a disabled tool changes nothing in the scene.
    return;
  }
  _cameraBrain = infrastructure::GameSceneReferences::CameraBrain();
  for (const VirtualCameraSettings& settings : _camerasSettings) {
    const bool isStart = settings.Index == startCameraIndex;
    SetCameraActive(settings.Camera, isStart);
    if (isStart) currentCamera = settings.Camera;
  }
  if (GetSettingsByIndex(startCameraIndex) == nullptr) {
    engine::core::Log::Error("Creative camera tools: no camera settings for the start camera number " +
                             std::to_string(startCameraIndex));
  }
  // Stored even when the lookup above failed, so a later request for this number returns early and
  // logs no second error.
  _currentCameraIndex = startCameraIndex;
}

void CreativeCameraTools::OnSwitchedOn() {
  for (const auto& trigger : _cameraTriggers) {
    if (SwitchCameraTrigger* t = trigger.Get()) {
      t->OnEnter.Subscribe<&CreativeCameraTools::CameraTriggerOnEnter_Handler>(this);
      t->OnExit.Subscribe<&CreativeCameraTools::CameraTriggerOnExit_Handler>(this);
    }
  }
}

// Mirrors OnSwitchedOn, so that switching on again does not leave a handler subscribed twice. The
// cameras and the current number stay as they are. Each handle is resolved afresh because a
// trigger may have gone in the meantime.
void CreativeCameraTools::OnSwitchedOff() {
  for (const auto& trigger : _cameraTriggers) {
    if (SwitchCameraTrigger* t = trigger.Get()) {
      t->OnEnter.Unsubscribe<&CreativeCameraTools::CameraTriggerOnEnter_Handler>(this);
      t->OnExit.Unsubscribe<&CreativeCameraTools::CameraTriggerOnExit_Handler>(this);
    }
  }
}

void CreativeCameraTools::OnFrame() {
  const engine::input::InputFrame& input = GetWorld().System<engine::input::InputSystem>().Current();
  // Index loop over a list that switching does not change; two keys in one frame both switch,
  // in list order, and the later one decides.
  for (std::size_t i = 0; i < _camerasSettings.size(); ++i)
    if (input.KeyWentDown(_camerasSettings[i].TriggerKey)) ActivateCameraByIndex(_camerasSettings[i].Index);
}

// The first match wins. The pointer refers into _camerasSettings, so it must not be kept across a
// change to that list.
const VirtualCameraSettings* CreativeCameraTools::GetSettingsByIndex(int cameraIndex) const {
  for (const VirtualCameraSettings& settings : _camerasSettings)
    if (settings.Index == cameraIndex) return &settings;
  return nullptr;
}

// With camera 0 current and entries 0 and 1, a request for 1 sets the blend duration of entry 1,
// activates its camera, deactivates that of entry 0 and stores 1. A request for an unlisted 7 logs
// an error and leaves camera 0 live.
void CreativeCameraTools::ActivateCameraByIndex(int cameraIndex) {
  if (cameraIndex == _currentCameraIndex) return;
  const VirtualCameraSettings* settings = GetSettingsByIndex(cameraIndex);
  if (settings == nullptr) {
    engine::core::Log::Error("Creative camera tools: no camera settings for camera number " +
                             std::to_string(cameraIndex));
    return;
  }
  if (engine::cameras::CameraBlender* blender = _cameraBrain.Get())
    blender->SetDefaultBlendDuration(settings->BlendDuration);
  SetCameraActive(settings->Camera, true);
  // With two entries for one camera, deactivating the old one must not undo the new one.
  if (!(currentCamera == settings->Camera)) SetCameraActive(currentCamera, false);
  currentCamera = settings->Camera;
  _currentCameraIndex = cameraIndex;
}

void CreativeCameraTools::CameraTriggerOnEnter_Handler(int cameraIndex) { ActivateCameraByIndex(cameraIndex); }

void CreativeCameraTools::CameraTriggerOnExit_Handler(int cameraIndex) { ActivateCameraByIndex(cameraIndex); }

}  // namespace game::cameras
