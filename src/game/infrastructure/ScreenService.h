#pragma once

#include <string_view>

#include "engine/core/Handle.h"
#include "game/infrastructure/GameObjectsService.h"
#include "game/infrastructure/IService.h"
#include "game/ui/screens/ScreenBase.h"

namespace game::infrastructure {

// Shows at most one result screen at a time under the UI root.
class ScreenService : public IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::ScreenService";

  explicit ScreenService(GameObjectsService& gameObjectsService) : _gameObjectsService(gameObjectsService) {}

  void Init() override {}

  // Hides the current screen, then shows a new one of class TScreenType. When there is no
  // such screen the error propagates and no screen is shown.
  template <class TScreenType>
  void ShowScreen() {
    HideCurrentScreen();
    _currentActiveScreen = _gameObjectsService.LoadScreen<TScreenType>();
  }

  // Disposes the live screen, if any, and destroys its object; then there is no current screen.
  void HideCurrentScreen();

  engine::core::Handle<ui::screens::ScreenBase> CurrentScreen() const { return _currentActiveScreen; }

 private:
  GameObjectsService& _gameObjectsService;
  engine::core::Handle<ui::screens::ScreenBase> _currentActiveScreen;
};

}  // namespace game::infrastructure
