#include "game/snake/control/Food.h"

#include "engine/assets/Reflection.h"

namespace game::snake::control {

void Food::DescribeFields(engine::assets::FieldList<Food>& fields) {
  fields.Field("_effectSpeed", &Food::_effectSpeed)
      .Field("_maxEffectScale", &Food::_maxEffectScale)
      .Field("_effectDistance", &Food::_effectDistance)
      .Field("_lengthEffect", &Food::_lengthEffect);
}

std::shared_ptr<model::NodesScaleEffect> Food::GetScaleEffect() const {
  return std::make_shared<model::NodesScaleEffect>(_effectSpeed, _maxEffectScale, _effectDistance);
}

}  // namespace game::snake::control
