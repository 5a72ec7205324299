/*
 * Connects a button to a level reset, with the game service looked up once on creation and used on
 * each click.
 */
#include "game/ui/screens/DevContent.h"

#include "engine/assets/Reflection.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/ServicesHub.h"

namespace game::ui::screens {

void DevContent::DescribeFields(engine::assets::FieldList<DevContent>& fields) {
  fields.Field("resetButton", &DevContent::resetButton);
}

void DevContent::OnCreated() {
  _gameService = &infrastructure::ServicesHub::Container().Resolve<infrastructure::GameService>();
}

// Paired with OnSwitchedOff, so switching the object off and on again does not stack listeners.
void DevContent::OnSwitchedOn() { resetButton->AddClickListener<&DevContent::ResetButton_OnClick>(this); }

void DevContent::OnSwitchedOff() { resetButton->RemoveClickListener<&DevContent::ResetButton_OnClick>(this); }

void DevContent::ResetButton_OnClick() { _gameService->ResetLevel(); }

}  // namespace game::ui::screens
