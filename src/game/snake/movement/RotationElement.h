#pragma once

#include <memory>
#include <vector>

#include "common/Vec3.h"
#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/snake/movement/ISnakeMovement.h"

namespace game::snake::movement {

// A level object around which a snake's head rides in a corkscrew. A snake's rotation
// sensor asks it once for a movement and the snake installs that movement as its modifier.
//
// The main point's world position lies on the ride's axis, its forward axis is the
// direction of advance and its up axis points from the axis to the head at the start.
//
// The element keeps the rides it hands out and hands out again one that nobody else holds
// any more, restarted; on its first frame it makes one ready (with its axis copy), so a
// snake meeting it mid-level makes nothing.
class RotationElement : public engine::core::Component {
 public:
  RotationElement() = default;
  RotationElement(engine::core::SceneObject& mainPoint, engine::core::SceneObject& exitPoint, float radius,
                  float forwardSpeed, float rotationSpeed, float length);

  static void DescribeFields(engine::assets::FieldList<RotationElement>& fields);

  // A ride for a head at `position`, as a new one would start; the base element remembers
  // nothing of it but keeps it for a later ride once nobody else holds it.
  virtual std::shared_ptr<ISnakeMovement> GetMovement(const common::Vec3& position);

 protected:
  void OnFirstFrame() override;

  // A kept ride that nobody else holds (but `alsoHeldBy`, when given), restarted, or else a
  // new one, kept too.
  std::shared_ptr<class RotationMovement> MakeMovement(const common::Vec3& position,
                                                       const RotationMovement* alsoHeldBy = nullptr);

  engine::core::Handle<engine::core::SceneObject> _mainPoint;
  engine::core::Handle<engine::core::SceneObject> _exitPoint;
  float _radius = 0.0f;         // distance of the head from the axis, world units
  float _forwardSpeed = 0.0f;   // advance along the axis, world units per second
  float _rotationSpeed = 0.0f;  // turn about the axis, degrees per second
  float _length = 0.0f;         // advance along the axis before turning to the exit, world units

 private:
  std::vector<std::shared_ptr<RotationMovement>> _rides;
};

}  // namespace game::snake::movement
