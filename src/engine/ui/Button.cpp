#include "engine/ui/Button.h"

#include "engine/core/World.h"

namespace engine::ui {

bool Button::Click() {
  if (!AcceptsClicks()) return false;
  core::World::Guarded(*this, "A click listener", [&] { _clicked.Raise(); });
  return true;
}

}  // namespace engine::ui
