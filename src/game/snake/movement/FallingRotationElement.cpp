#include "game/snake/movement/FallingRotationElement.h"

#include "common/MathRules.h"
#include "engine/assets/Reflection.h"

namespace game::snake::movement {

using common::Quat;

FallingRotationElement::FallingRotationElement(engine::core::SceneObject& mainPoint,
                                               engine::core::SceneObject& exitPoint, float radius,
                                               float forwardSpeed, float rotationSpeed, float length,
                                               engine::core::SceneObject& endValue)
    : RotationElement(mainPoint, exitPoint, radius, forwardSpeed, rotationSpeed, length), _endValue(&endValue) {}

void FallingRotationElement::DescribeFields(engine::assets::FieldList<FallingRotationElement>& fields) {
  fields.Inherit<RotationElement>().Field("_endValue", &FallingRotationElement::_endValue);
}

std::shared_ptr<ISnakeMovement> FallingRotationElement::GetMovement(const common::Vec3& position) {
  // The last ride is held here too; it may be handed out again when only that holds it.
  _rotationMovement = MakeMovement(position, _rotationMovement.get());
  _isActive = true;
  auto& transform = GetTransform();
  // An absolute world rotation, not a turn applied on top of the current one.
  _targetRotation = Quat::FromToRotation(transform.Up(), _endValue->GetTransform().Forward());
  _startRotation = transform.Rotation();
  return _rotationMovement;
}

void FallingRotationElement::OnFrame() {
  if (!_isActive) return;
  const float progress = common::Clamp01(_rotationMovement->Progress());
  GetTransform().SetRotation(common::Blend(_startRotation, _targetRotation, progress));
}

}  // namespace game::snake::movement
