#pragma once

#include "common/Mat4.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/render/Color.h"
#include "engine/render/Frustum.h"

namespace engine::core {
class World;
}

namespace engine::render {

// A perspective camera looking along its object's forward axis (+z). The renderer draws
// through the main camera; the visibility test uses every switched-on camera. A camera
// blender on the same object drives its placement and field of view.
class Camera : public core::Component {
 public:
  // The first switched-on camera marked main; when none is marked, the first switched-on
  // camera; nullptr when there is none.
  static Camera* Main(const core::World& world);

  // "fieldOfView", "nearClip", "farClip", "isMain", "backgroundColor".
  static void DescribeFields(assets::FieldList<Camera>& f);

  float FieldOfView() const { return _fieldOfView; }  // vertical, degrees
  void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
  float NearClip() const { return _nearClip; }
  float FarClip() const { return _farClip; }
  void SetClipPlanes(float nearClip, float farClip);
  // Width over height; the renderer sets it from the window. Portrait by default.
  float Aspect() const { return _aspect; }
  void SetAspect(float aspect) { _aspect = aspect; }
  bool IsMain() const { return _isMain; }
  void SetMain(bool isMain) { _isMain = isMain; }
  const Color& BackgroundColor() const { return _backgroundColor; }
  void SetBackgroundColor(const Color& color) { _backgroundColor = color; }

  // World to camera space, from the object's position and rotation (its scale is ignored).
  common::Mat4 ViewMatrix() const;
  common::Mat4 ProjectionMatrix() const;
  common::Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }
  Frustum ViewVolume() const { return Frustum::FromViewProjection(ViewProjection()); }

 protected:
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  float _fieldOfView = 60.0f;
  float _nearClip = 0.3f;
  float _farClip = 1000.0f;
  float _aspect = 9.0f / 16.0f;
  bool _isMain = true;
  Color _backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};
};

}  // namespace engine::render
