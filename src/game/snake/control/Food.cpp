/*
 * Builds one bulge effect when the item is created and gives it to the first caller that finds the
 * fields unchanged; other calls build their own.
 */
#include "game/snake/control/Food.h"

#include <utility>

#include "engine/assets/Reflection.h"

namespace game::snake::control {

void Food::DescribeFields(engine::assets::FieldList<Food>& fields) {
  using Range = engine::assets::FieldRange;
  fields.Field("_effectSpeed", &Food::_effectSpeed)
      .Range(Range::AtLeast(0).Usually(0, 50))
      .Field("_maxEffectScale", &Food::_maxEffectScale)
      .Range(Range::AtLeast(0).Usually(0, 10))
      .Field("_effectDistance", &Food::_effectDistance)
      .Range(Range::Any().Usually(0, 1))
      .Field("_lengthEffect", &Food::_lengthEffect)
      .Range(Range::Between(-1000, 1000).Usually(0, 50));
}

void Food::OnCreated() {
  _prepared = std::make_shared<model::NodesScaleEffect>(_effectSpeed, _maxEffectScale, _effectDistance);
  // GetScaleEffect compares these copies with the fields, so a further constructor argument would
  // need a copy and a comparison too.
  _preparedSpeed = _effectSpeed;
  _preparedMaxScale = _maxEffectScale;
  _preparedDistance = _effectDistance;
}

std::shared_ptr<model::NodesScaleEffect> Food::GetScaleEffect() const {
  const bool preparedFits = _prepared != nullptr && _preparedSpeed == _effectSpeed &&
                            _preparedMaxScale == _maxEffectScale && _preparedDistance == _effectDistance;
  // The exchange leaves null behind, so the prepared effect is given out once and two callers
  // never share it.
  if (preparedFits) return std::exchange(_prepared, nullptr);
  return std::make_shared<model::NodesScaleEffect>(_effectSpeed, _maxEffectScale, _effectDistance);
}

}  // namespace game::snake::control
