#include "game/snake/movement/RotationElement.h"

#include "engine/assets/Reflection.h"
#include "game/snake/movement/RotationMovement.h"

namespace game::snake::movement {

RotationElement::RotationElement(engine::core::SceneObject& mainPoint, engine::core::SceneObject& exitPoint,
                                 float radius, float forwardSpeed, float rotationSpeed, float length)
    : _mainPoint(&mainPoint),
      _exitPoint(&exitPoint),
      _radius(radius),
      _forwardSpeed(forwardSpeed),
      _rotationSpeed(rotationSpeed),
      _length(length) {}

void RotationElement::DescribeFields(engine::assets::FieldList<RotationElement>& fields) {
  using Range = engine::assets::FieldRange;
  fields.Field("_mainPoint", &RotationElement::_mainPoint)
      .Required()
      .Field("_exitPoint", &RotationElement::_exitPoint)
      .Required()
      .Field("_radius", &RotationElement::_radius)
      .Range(Range::AtLeast(0).Usually(0.1, 20))
      .Field("_forwardSpeed", &RotationElement::_forwardSpeed)
      .Range(Range::Above(0).Usually(0.5, 50))
      .Field("_rotationSpeed", &RotationElement::_rotationSpeed)
      .Range(Range::Any().Usually(-1080, 1080))
      .Field("_length", &RotationElement::_length)
      .Range(Range::Above(0).Usually(0.5, 200));
}

std::shared_ptr<ISnakeMovement> RotationElement::GetMovement(const common::Vec3& position) {
  return MakeMovement(position);
}

std::shared_ptr<RotationMovement> RotationElement::MakeMovement(const common::Vec3& position) const {
  return std::make_shared<RotationMovement>(position, *_mainPoint, *_exitPoint, _radius, _forwardSpeed,
                                            _rotationSpeed, _length);
}

}  // namespace game::snake::movement
