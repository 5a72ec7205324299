/*
 * Switches a camera object on and schedules a call by name that switches it off after _duration.
 */
#include "game/cameras/TestCameraController.h"

#include "engine/assets/Reflection.h"

namespace game::cameras {

void TestCameraController::DescribeFields(engine::assets::FieldList<TestCameraController>& fields) {
  fields.Field("_lengthCamera", &TestCameraController::_lengthCamera).Field("_duration", &TestCameraController::_duration)
      .Range(engine::assets::FieldRange::Any().Usually(0, 10));
}

TestCameraController::TestCameraController() {
  // The name must match the string given to CallLater in OnAddedLength.
  ExposeMethod("DisableLengthCamera", [this] { DisableLengthCamera(); });
}

void TestCameraController::OnAddedLength() {
  _lengthCamera->SetActive(true);
  CallLater("DisableLengthCamera", _duration);
}

void TestCameraController::DisableLengthCamera() {
  // The camera object may have been destroyed during the delay.
  if (engine::core::SceneObject* camera = _lengthCamera.Get()) camera->SetActive(false);
}

}  // namespace game::cameras
