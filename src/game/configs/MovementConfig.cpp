/*
 * Ties the movement record's private fields to their names in data files, each with its range, and
 * fills the same fields from a Values struct for records made in code. The ranges belong to the
 * described fields alone; the constructor copies whatever it is given.
 */
#include "game/configs/MovementConfig.h"

#include "engine/assets/Reflection.h"

namespace game::configs {

void MovementConfig::DescribeFields(engine::assets::FieldList<MovementConfig>& fields) {
  using Range = engine::assets::FieldRange;
  // The forward and swallow speeds must be above zero, while zero is allowed for width, distance,
  // gravity and effect speed. The height offset alone has no hard bound.
  fields.Field("_roadWidth", &MovementConfig::_roadWidth)
      .Range(Range::AtLeast(0).UsuallyAbove(0))
      .Field("_raycastHeightOffset", &MovementConfig::_raycastHeightOffset)
      .Range(Range::Any().Usually(0, 20))
      .Field("_groundDistance", &MovementConfig::_groundDistance)
      .Range(Range::AtLeast(0).Usually(0, 10))
      .Field("_gravityAcceleration", &MovementConfig::_gravityAcceleration)
      .Range(Range::AtLeast(0).Usually(0, 200))
      .Field("_forwardSpeed", &MovementConfig::_forwardSpeed)
      .Range(Range::Above(0).Usually(0.5, 50))
      .Field("_swallowSpeed", &MovementConfig::_swallowSpeed)
      .Range(Range::Above(0).Usually(0.1, 50))
      .Field("_effectSpeed", &MovementConfig::_effectSpeed)
      .Range(Range::AtLeast(0).Usually(0, 50));
}

MovementConfig::MovementConfig(const Values& values)
    : _roadWidth(values.roadWidth),
      _raycastHeightOffset(values.raycastHeightOffset),
      _groundDistance(values.groundDistance),
      _gravityAcceleration(values.gravityAcceleration),
      _forwardSpeed(values.forwardSpeed),
      _swallowSpeed(values.swallowSpeed),
      _effectSpeed(values.effectSpeed) {}

}  // namespace game::configs
