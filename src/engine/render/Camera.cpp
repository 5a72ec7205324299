#include "engine/render/Camera.h"

#include "engine/assets/Reflection.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ColorCodec.h"
#include "engine/core/World.h"
#include "engine/render/VisibilitySystem.h"

namespace engine::render {

Camera* Camera::Main(const core::World& world) {
  const VisibilitySystem* system = world.FindSystem<VisibilitySystem>();
  if (system == nullptr || system->Cameras().empty()) return nullptr;
  for (Camera* camera : system->Cameras())
    if (camera->_isMain) return camera;
  return system->Cameras().front();
}

void Camera::DescribeFields(assets::FieldList<Camera>& f) {
  f.Field("fieldOfView", &Camera::_fieldOfView)
      .Field("nearClip", &Camera::_nearClip)
      .Field("farClip", &Camera::_farClip)
      .Field("isMain", &Camera::_isMain)
      .Field("backgroundColor", &Camera::_backgroundColor);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  _nearClip = nearClip;
  _farClip = farClip;
}

common::Mat4 Camera::ViewMatrix() const {
  const core::Transform& t = GetTransform();
  return common::Mat4::TRS(t.Position(), t.Rotation(), common::Vec3::One()).Inverse();
}

common::Mat4 Camera::ProjectionMatrix() const {
  return common::Mat4::Perspective(_fieldOfView, _aspect, _nearClip, _farClip);
}

void Camera::OnSwitchedOn() { GetWorld().System<VisibilitySystem>().AddCamera(*this); }

void Camera::OnSwitchedOff() {
  if (VisibilitySystem* system = GetWorld().FindSystem<VisibilitySystem>()) system->RemoveCamera(*this);
}

}  // namespace engine::render
