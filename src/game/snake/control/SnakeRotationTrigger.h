#pragma once

#include <memory>
#include <vector>

#include "common/Event.h"
#include "common/ISnakeTrigger.h"
#include "common/LayerType.h"
#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/physics/KeptBoxOverlap.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace engine::core {
class SceneObject;
}  // namespace engine::core

namespace game::snake::movement {
class RotationElement;
}  // namespace game::snake::movement

namespace engine::physics {
class Collider;
class PhysicsWorld;
}  // namespace engine::physics

namespace game::snake::control {

// Looks for rotation elements just ahead of the snake. Every frame it queries a thin box one
// unit ahead along its own forward axis; the first element found that this sensor has not
// met before is asked for the ride that carries the snake around it, and the ride is
// reported through OnTriggered. An element is met once in the sensor's life, whether or not
// anybody listened at the time.
class SnakeRotationTrigger : public engine::core::Component, public common::ISnakeTrigger {
 public:
  SnakeRotationTrigger();

  // Editor-set fields: "layerMask" (layer names), "_detectionDistance" (units, box length).
  static void DescribeFields(engine::assets::FieldList<SnakeRotationTrigger>& fields);

  common::Vec3 Position() const override { return _position; }
  void SetPosition(const common::Vec3& position) override { _position = position; }
  // Stored for the hub's sake; the sensor does not read it.
  common::Vec3 Direction() const override { return _direction; }
  void SetDirection(const common::Vec3& direction) override { _direction = direction; }

  // The ride offered by a newly met element.
  common::Event<std::shared_ptr<movement::ISnakeMovement>> OnTriggered;

  // Editor-set.
  common::LayerMask layerMask = 0;
  float _detectionDistance = 1.0f;

 protected:
  void OnCreated() override;
  void OnFrame() override;

 private:
  // An object known to carry no rotation element at all, not even one being destroyed, while
  // its list of components stays as it was: a snake waiting in front of a wall meets the
  // same wall every frame.
  struct Plain {
    const engine::core::SceneObject* object = nullptr;
    int instanceId = -1;
    unsigned componentsVersion = 0;
  };

  void Detect();
  movement::RotationElement* ElementOn(engine::core::SceneObject& object);

  engine::physics::PhysicsWorld* _physics = nullptr;
  // A snake standing still asks the same every frame.
  engine::physics::KeptBoxOverlap _elements{1};
  std::vector<int> _usedTriggers;
  Plain _lastPlain;
  common::Vec3 _position;
  common::Vec3 _direction;
};

}  // namespace game::snake::control
