#pragma once

#include <memory>

#include "common/Quat.h"
#include "game/snake/movement/RotationElement.h"
#include "game/snake/movement/RotationMovement.h"

namespace game::snake::movement {

// A rotation element that tips over while a snake rides around it: once asked for a ride, it
// turns every frame from its rotation at that moment towards the rotation that brings its up
// axis onto the forward axis of the end-value object, by the ride's progress. It holds the
// end rotation once the ride's rotation phase is over, and never stops following the last
// ride it handed out.
class FallingRotationElement final : public RotationElement {
 public:
  FallingRotationElement() = default;
  FallingRotationElement(engine::core::SceneObject& mainPoint, engine::core::SceneObject& exitPoint, float radius,
                         float forwardSpeed, float rotationSpeed, float length,
                         engine::core::SceneObject& endValue);

  static void DescribeFields(engine::assets::FieldList<FallingRotationElement>& fields);

  // Also starts (or, for a second snake, restarts) the tipping from the current rotation.
  std::shared_ptr<ISnakeMovement> GetMovement(const common::Vec3& position) override;

  bool IsTipping() const { return _isActive; }
  const common::Quat& TargetRotation() const { return _targetRotation; }

 protected:
  void OnFrame() override;

 private:
  engine::core::Handle<engine::core::SceneObject> _endValue;
  std::shared_ptr<RotationMovement> _rotationMovement;
  bool _isActive = false;
  common::Quat _targetRotation;
  common::Quat _startRotation;
};

}  // namespace game::snake::movement
