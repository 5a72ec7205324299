#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace game::level {

// A billboard: every frame its object faces the way the main camera faces.
class AlwaysLookAtCamera : public engine::core::Component {
 public:
  // No editor-set fields: the camera is the scene's main camera.
  static void DescribeFields(engine::assets::FieldList<AlwaysLookAtCamera>&) {}

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  engine::core::Handle<engine::render::Camera> _camera;
};

}  // namespace game::level
