/*
 * Names the button's data fields and passes accepted clicks on to its listeners.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Reflection.h"
#include "engine/core/World.h"

namespace engine::ui {

void Button::DescribeFields(assets::FieldList<Button>& fields) {
  fields.Field("rect", &Button::rect).Field("label", &Button::label).Field("interactable", &Button::interactable);
}

// True means the click was accepted, not that every listener ran to its end.
bool Button::Click() {
  if (!AcceptsClicks()) return false;
  core::World::Guarded(*this, "A click listener", [&] { _clicked.Raise(); });
  return true;
}

}  // namespace engine::ui
