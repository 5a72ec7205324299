/*
 * Connects the next button to the game service from Init until Dispose takes the listener off
 * again.
 */
#include "game/ui/screens/VictoryScreen.h"

#include "engine/assets/Reflection.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/ServicesHub.h"

namespace game::ui::screens {

void VictoryScreen::DescribeFields(engine::assets::FieldList<VictoryScreen>& fields) {
  fields.Field("_nextButton", &VictoryScreen::_nextButton);
}

void VictoryScreen::Init() {
  // Must be set before a click can arrive, because NextButton_OnClick goes through the pointer
  // without checking it.
  _gameService = &infrastructure::ServicesHub::Container().Resolve<infrastructure::GameService>();
  _nextButton->AddClickListener<&VictoryScreen::NextButton_OnClick>(this);
}

void VictoryScreen::Dispose() { _nextButton->RemoveClickListener<&VictoryScreen::NextButton_OnClick>(this); }

void VictoryScreen::NextButton_OnClick() { _gameService->StartGame(); }

}  // namespace game::ui::screens
