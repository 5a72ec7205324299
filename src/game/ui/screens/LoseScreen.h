#pragma once

#include "engine/assets/FieldList.h"
#include "engine/core/Handle.h"
#include "engine/ui/Button.h"
#include "game/ui/screens/ScreenBase.h"

namespace game::infrastructure {
class GameService;
}

namespace game::ui::screens {

// Shown when a level is lost; its button plays the same level again.
class LoseScreen : public ScreenBase {
 public:
  static void DescribeFields(engine::assets::FieldList<LoseScreen>& fields);

  void Init() override;
  void Dispose() override;

 private:
  void RestartButton_OnClick();

  engine::core::Handle<engine::ui::Button> _restartButton;
  infrastructure::GameService* _gameService = nullptr;
};

}  // namespace game::ui::screens
