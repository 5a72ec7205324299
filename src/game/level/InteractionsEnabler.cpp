/*
 * Switches the collider in _collider on when the object is shown and off when it is hidden; with
 * an empty handle both notices do nothing.
 */
#include "game/level/InteractionsEnabler.h"

#include "engine/assets/Reflection.h"

namespace game::level {

void InteractionsEnabler::DescribeFields(engine::assets::FieldList<InteractionsEnabler>& fields) {
  fields.Field("_collider", &InteractionsEnabler::_collider);
}

void InteractionsEnabler::OnShown() {
  if (auto* collider = _collider.Get()) collider->SetEnabled(true);
}

void InteractionsEnabler::OnHidden() {
  if (auto* collider = _collider.Get()) collider->SetEnabled(false);
}

}  // namespace game::level
