#include "game/level/AlwaysLookAtCamera.h"

#include "common/Quat.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace game::level {

void AlwaysLookAtCamera::OnFirstFrame() { _camera = engine::render::Camera::Main(GetWorld()); }

void AlwaysLookAtCamera::OnFrame() {
  engine::render::Camera* camera = _camera.Get();
  if (camera == nullptr) return;  // no main camera in this scene: leave the object as it is
  GetTransform().SetRotation(common::Quat::LookRotation(camera->GetTransform().Forward(), common::Vec3::Up()));
}

}  // namespace game::level
