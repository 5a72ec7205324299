#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/screens/ScreenBase.h"

namespace game::infrastructure {
class GameService;
}

namespace game::ui::screens {

// Shown when a level is won; its button plays the next level (the index has already advanced).
class VictoryScreen : public ScreenBase {
 public:
  static void DescribeFields(engine::assets::FieldList<VictoryScreen>& fields);

  void Init() override;
  void Dispose() override;

 private:
  void NextButton_OnClick();

  engine::core::Handle<engine::ui::Button> _nextButton;
  infrastructure::GameService* _gameService = nullptr;
};

}  // namespace game::ui::screens
