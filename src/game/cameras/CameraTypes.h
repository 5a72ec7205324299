#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::cameras {

// Makes the camera-switching components known to data files: "CreativeCameraTools",
// "SwitchCameraTrigger", "TestCameraController" and the record "VirtualCameraSettings".
void RegisterCameraSwitchTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::cameras
