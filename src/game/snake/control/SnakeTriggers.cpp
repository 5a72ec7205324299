#include "game/snake/control/SnakeTriggers.h"

#include "engine/assets/Reflection.h"
#include "game/snake/control/SnakeFoodTrigger.h"
#include "game/snake/control/SnakeRotationTrigger.h"

namespace game::snake::control {

void SnakeTriggers::DescribeFields(engine::assets::FieldList<SnakeTriggers>& fields) {
  fields.Field("_rotationTrigger", &SnakeTriggers::_rotationTrigger)
      .Field("_snakeFoodTrigger", &SnakeTriggers::_snakeFoodTrigger);
}

void SnakeTriggers::Initialize() {
  _updateableTriggers = {_rotationTrigger, _snakeFoodTrigger};
  _rotationTrigger->OnTriggered.Subscribe<&SnakeTriggers::OnRotationTriggered_Handler>(this);
  _snakeFoodTrigger->OnFoodInsideArea.Subscribe<&SnakeTriggers::OnFoodInsideArea_Handler>(this);
  // The optional enemy sensor joins here: third in the list, its finds ending in
  // OnBehaviourChanged.
}

void SnakeTriggers::UpdatePosition(const common::Vec3& position) {
  for (const auto& trigger : _updateableTriggers) trigger->SetPosition(position);
}

void SnakeTriggers::UpdateDirection(const common::Vec3& direction) {
  for (const auto& trigger : _updateableTriggers) trigger->SetDirection(direction);
}

void SnakeTriggers::OnRotationTriggered_Handler(std::shared_ptr<movement::ISnakeMovement> movement) {
  OnTriggered.Raise(std::move(movement));
}

void SnakeTriggers::OnFoodInsideArea_Handler(bool isFoodInside) { OnFoodInsideArea.Raise(isFoodInside); }

void SnakeTriggers::OnRemoved() {
  if (SnakeRotationTrigger* rotation = _rotationTrigger.Get())
    rotation->OnTriggered.Unsubscribe<&SnakeTriggers::OnRotationTriggered_Handler>(this);
  if (SnakeFoodTrigger* food = _snakeFoodTrigger.Get())
    food->OnFoodInsideArea.Unsubscribe<&SnakeTriggers::OnFoodInsideArea_Handler>(this);
}

}  // namespace game::snake::control
