/*
 * Binds each camera component class to its string name in the registry it is given, keeping no
 * state here.
 */
#include "engine/cameras/CameraTypes.h"

#include "engine/assets/Reflection.h"
#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"

namespace engine::cameras {

void RegisterCameraTypes(assets::TypeRegistry& registry) {
  registry.AddComponent<VirtualCamera>("VirtualCamera");
  registry.AddComponent<CameraBlender>("CameraBlender");
}

}  // namespace engine::cameras
