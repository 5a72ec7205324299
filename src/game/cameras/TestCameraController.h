#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace game::cameras {

// Shows a second camera for a while: OnAddedLength activates it and a delayed call by name,
// "DisableLengthCamera", switches it off again after the duration.
class TestCameraController : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<TestCameraController>& fields);

  TestCameraController();

  void OnAddedLength();
  void DisableLengthCamera();

  // Editor-set.
  engine::core::Handle<engine::core::SceneObject> _lengthCamera;
  float _duration = 0.0f;
};

}  // namespace game::cameras
