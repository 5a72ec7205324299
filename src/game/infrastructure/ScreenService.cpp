/*
 * Takes down the current screen, clearing the handle first so that code run by Dispose finds no
 * current screen.
 */
#include "game/infrastructure/ScreenService.h"

#include "engine/core/World.h"

namespace game::infrastructure {

void ScreenService::HideCurrentScreen() {
  ui::screens::ScreenBase* screen = _currentActiveScreen.Get();
  _currentActiveScreen.Reset();
  if (screen == nullptr) return;
  screen->Dispose();
  screen->GetWorld().Destroy(screen->Object());
}

}  // namespace game::infrastructure
