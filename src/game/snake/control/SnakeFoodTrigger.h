#pragma once

#include "common/Event.h"
#include "common/ISnakeTrigger.h"
#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/physics/KeptBoxOverlap.h"

namespace engine::physics {
class Collider;
class PhysicsWorld;
}  // namespace engine::physics

namespace game::snake::control {

// Tells, every frame, whether anything of its layers (food) lies just ahead of the mouth, so
// the head can open it. The box sits `_detectionDistance` ahead of the pushed Position along
// world +z, however the snake is turned. It remembers nothing between frames.
class SnakeFoodTrigger : public engine::core::Component, public common::ISnakeTrigger {
 public:
  SnakeFoodTrigger() = default;

  // Editor-set fields: "_layerMask" (layer names), "_detectionDistance" (units ahead along
  // +z), "_overlapBox" (full size of the box).
  static void DescribeFields(engine::assets::FieldList<SnakeFoodTrigger>& fields);

  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }
  // Stored for the hub's sake; the sensor does not read it.
  common::Vec3 Direction() const override { return _direction; }
  void SetDirection(const common::Vec3& direction) override { _direction = direction; }

  // Raised every frame with whether the box holds anything; owners add their handlers here.
  common::Event<bool> OnFoodInsideArea;

  // Editor-set.
  common::LayerMask _layerMask = 0;
  float _detectionDistance = 0.0f;
  common::Vec3 _overlapBox{2.0f, 1.0f, 2.0f};

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  engine::physics::PhysicsWorld* _physics = nullptr;
  // A snake standing still asks the same every frame.
  engine::physics::KeptBoxOverlap _food{1};
  common::Vec3 _position;
  common::Vec3 _direction;
};

}  // namespace game::snake::control
