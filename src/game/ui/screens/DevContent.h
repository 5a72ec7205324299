#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"

namespace game::infrastructure {
class GameService;
}

namespace game::ui::screens {

// A developer's reset button: reloads the current level without touching screens or input.
// It resolves the game service on creation, so it must come alive after the bootstrapper.
class DevContent : public engine::core::Component {
 public:
  static void DescribeFields(engine::assets::FieldList<DevContent>& fields);

 protected:
  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;

 private:
  void ResetButton_OnClick();

  engine::core::Handle<engine::ui::Button> resetButton;
  infrastructure::GameService* _gameService = nullptr;
};

}  // namespace game::ui::screens
