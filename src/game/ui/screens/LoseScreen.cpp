/*
 * Connects the restart button to the game service for as long as the screen is in use, from Init
 * to Dispose.
 */
#include "game/ui/screens/LoseScreen.h"

#include "engine/assets/Reflection.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/ServicesHub.h"

namespace game::ui::screens {

void LoseScreen::DescribeFields(engine::assets::FieldList<LoseScreen>& fields) {
  fields.Field("_restartButton", &LoseScreen::_restartButton);
}

void LoseScreen::Init() {
  // Resolved before the listener is added, because the click handler uses the pointer without a
  // null check.
  _gameService = &infrastructure::ServicesHub::Container().Resolve<infrastructure::GameService>();
  _restartButton->AddClickListener<&LoseScreen::RestartButton_OnClick>(this);
}

void LoseScreen::Dispose() { _restartButton->RemoveClickListener<&LoseScreen::RestartButton_OnClick>(this); }

void LoseScreen::RestartButton_OnClick() { _gameService->StartGame(); }

}  // namespace game::ui::screens
