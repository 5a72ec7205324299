#pragma once

#include <memory>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "game/snake/model/NodesScaleEffect.h"

namespace game::snake::control {

// A food item on the road. Its object carries the collider (on layer Food) that the snake
// runs into; the snake controller grows the body by LengthEffect and sends the bulge made by
// GetScaleEffect down it.
class Food final : public engine::core::Component {
 public:
  Food() = default;

  // Editor-set fields: "_effectSpeed", "_maxEffectScale", "_effectDistance" (the bulge, in
  // relative body units), "_lengthEffect" (world units of body added).
  static void DescribeFields(engine::assets::FieldList<Food>& fields);

  // Body length in world units that eating this item adds.
  float LengthEffect() const { return _lengthEffect; }
  // A fresh bulge for each call; the caller owns it.
  std::shared_ptr<model::NodesScaleEffect> GetScaleEffect() const;

  // Editor-set.
  float _effectSpeed = 0.0f;
  float _maxEffectScale = 0.0f;
  float _effectDistance = 0.0f;
  float _lengthEffect = 0.0f;

 protected:
  // Makes the bulge of the first GetScaleEffect while the level is built, so that eating
  // allocates nothing.
  void OnCreated() override;

 private:
  // Made with the fields as they were then; given out only while they still are.
  mutable std::shared_ptr<model::NodesScaleEffect> _prepared;
  float _preparedSpeed = 0.0f;
  float _preparedMaxScale = 0.0f;
  float _preparedDistance = 0.0f;
};

}  // namespace game::snake::control
