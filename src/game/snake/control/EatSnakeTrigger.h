#pragma once

#include <vector>

#include "common/Event.h"
#include "common/ISnakeTrigger.h"
#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/KeptBoxOverlap.h"

namespace engine::physics {
class Collider;
class PhysicsWorld;
}  // namespace engine::physics

namespace game::snake::control {

class Food;

// Recognises food in front of a snake and reports each item once in the sensor's life.
// The box follows the sensor's own transform (one unit ahead along its forward axis); the
// test of an item measures from the Position and Direction properties. The item found first
// in the box is the only one looked at in a frame; an item that fails the test is tried again
// on later frames.
class EatSnakeTrigger : public engine::core::Component, public common::ISnakeTrigger {
 public:
  EatSnakeTrigger();

  // Editor-set fields: "_detectionDistance" (box length), "_minDotValue" (least cosine
  // between Direction and the way to the item), "_maxDistance", "_minDistance" (units from
  // Position), "layerMask" (layer names).
  static void DescribeFields(engine::assets::FieldList<EatSnakeTrigger>& fields);

  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }
  common::Vec3 Direction() const override { return _direction; }
  void SetDirection(const common::Vec3& direction) override { _direction = direction; }

  // A newly recognised item; it has been recorded before this is raised.
  common::Event<Food&> OnTriggered;

  // Editor-set.
  float _detectionDistance = 0.0f;
  float _minDotValue = 0.0f;
  float _maxDistance = 0.0f;
  float _minDistance = 0.0f;
  common::LayerMask layerMask = 0;

 protected:
  void OnCreated() override;
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  void CheckFood(engine::core::SceneObject& object);
  bool IsCanEat(const Food& food) const;

  engine::physics::PhysicsWorld* _physics = nullptr;
  common::Vec3 _position;
  common::Vec3 _direction;
  std::vector<int> _usedFood;
  // A snake standing still asks the same every frame.
  engine::physics::KeptBoxOverlap _food{1};
  common::Vec3 _overlapBox;
};

}  // namespace game::snake::control
