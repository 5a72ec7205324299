/*
 * Turns a camera's placement and lens values into matrices and picks the main camera. Switching on
 * adds the camera to the world's VisibilitySystem and switching off removes it; Main searches that
 * system's list, so the list's order decides between several cameras marked main. The matrices are
 * worked out anew on each call, so the setters only store values.
 */
#include "engine/render/Camera.h"

#include <algorithm>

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
      .Range(assets::FieldRange::Above(0).Below(180).Usually(10, 120))
      .Field("nearClip", &Camera::_nearClip)
      .Range(assets::FieldRange::Above(0).Usually(0.001, 100))
      .Field("farClip", &Camera::_farClip)
      .Range(assets::FieldRange::Above(0))
      .Field("isMain", &Camera::_isMain)
      .Field("backgroundColor", &Camera::_backgroundColor);
}

void Camera::SetClipPlanes(float nearClip, float farClip) {
  _nearClip = nearClip;
  _farClip = farClip;
}

common::Mat4 Camera::ViewMatrix() const {
  const core::Transform& t = GetTransform();
  // The placement carries camera space to world space, so its inverse does the reverse.
  return common::Mat4::TRS(t.Position(), t.Rotation(), common::Vec3::One()).Inverse();
}

common::Mat4 Camera::ProjectionMatrix() const {
  // Authored values outside what a perspective can show would give a degenerate matrix and
  // an undefined view volume; keep them within reach instead.
  const float fieldOfView = std::clamp(_fieldOfView, 1.0f, 179.0f);
  // Zero, negative and NaN aspects all fail the comparison and become 1.
  const float aspect = _aspect > 0.0f ? _aspect : 1.0f;
  const float nearClip = std::max(_nearClip, 0.001f);
  // A far plane not beyond the near one is replaced: near 5 with far 2 gives 1005.
  const float farClip = _farClip > nearClip ? _farClip : nearClip + 1000.0f;
  return common::Mat4::Perspective(fieldOfView, aspect, nearClip, farClip);
}

void Camera::OnSwitchedOn() { GetWorld().System<VisibilitySystem>().AddCamera(*this); }

void Camera::OnSwitchedOff() {
  // Without a VisibilitySystem there is no list to leave.
  if (VisibilitySystem* system = GetWorld().FindSystem<VisibilitySystem>()) system->RemoveCamera(*this);
}

}  // namespace engine::render
