#include "game/configs/MovementConfig.h"

#include "engine/assets/Reflection.h"

namespace game::configs {

void MovementConfig::DescribeFields(engine::assets::FieldList<MovementConfig>& fields) {
  fields.Field("_roadWidth", &MovementConfig::_roadWidth)
      .Field("_raycastHeightOffset", &MovementConfig::_raycastHeightOffset)
      .Field("_groundDistance", &MovementConfig::_groundDistance)
      .Field("_gravityAcceleration", &MovementConfig::_gravityAcceleration)
      .Field("_forwardSpeed", &MovementConfig::_forwardSpeed)
      .Field("_swallowSpeed", &MovementConfig::_swallowSpeed)
      .Field("_effectSpeed", &MovementConfig::_effectSpeed);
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
