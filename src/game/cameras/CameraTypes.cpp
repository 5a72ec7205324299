/*
 * Registers the camera-switching types, the settings as a record and the others as components. The
 * strings are the names data files use, so renaming a C++ class must leave them as they are.
 */
#include "game/cameras/CameraTypes.h"

#include "engine/assets/Reflection.h"
#include "game/cameras/CreativeCameraTools.h"
#include "game/cameras/SwitchCameraTrigger.h"
#include "game/cameras/TestCameraController.h"
#include "game/cameras/VirtualCameraSettings.h"

namespace game::cameras {

void RegisterCameraSwitchTypes(engine::assets::TypeRegistry& registry) {
  registry.AddRecord<VirtualCameraSettings>("VirtualCameraSettings");
  registry.AddComponent<CreativeCameraTools>("CreativeCameraTools");
  registry.AddComponent<SwitchCameraTrigger>("SwitchCameraTrigger");
  registry.AddComponent<TestCameraController>("TestCameraController");
}

}  // namespace game::cameras
