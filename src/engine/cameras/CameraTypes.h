#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace engine::cameras {

// Makes "VirtualCamera" and "CameraBlender" known to data files.
void RegisterCameraTypes(assets::TypeRegistry& registry);

}  // namespace engine::cameras
