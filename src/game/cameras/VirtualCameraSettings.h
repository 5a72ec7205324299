#pragma once

#include "engine/assets/FieldList.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/Handle.h"
#include "engine/input/Key.h"

namespace game::cameras {

// One camera of the camera tool: its number, the virtual camera, how long a switch to it
// blends, and the key that switches to it.
struct VirtualCameraSettings {
  static void DescribeFields(engine::assets::FieldList<VirtualCameraSettings>& fields);

  int Index = 0;  // looked up by number, not by position in the list
  engine::core::Handle<engine::cameras::VirtualCamera> Camera;
  float BlendDuration = 0.0f;  // seconds
  engine::input::Key TriggerKey{};
};

}  // namespace game::cameras
