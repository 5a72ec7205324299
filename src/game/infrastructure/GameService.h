#pragma once

#include <string_view>

#include "game/infrastructure/IService.h"

namespace game::infrastructure {

class InputService;
class LevelsMangerService;
class ScreenService;

// The game's flow across levels and result screens, as the rest of the game sees it: the
// bootstrapper starts the game, the level and the player's snake end a level, the screens'
// buttons start the next attempt.
class GameService : public IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::GameService";

  GameService(InputService& inputService, LevelsMangerService& levelsMangerService, ScreenService& screenService);

  void Init() override {}

  // Input on, any result screen hidden, the current level loaded (replacing the old one) and
  // its start reported.
  void StartGame();
  // Loads the current level again; the screen and the input stay as they are.
  void ResetLevel();
  // Reports the completion of the level just played, switches input off, shows the result
  // screen and, after a win, advances the level index. Nothing stops a second call.
  void EndLevel(bool isWon);

 private:
  LevelsMangerService& _levelsMangerService;
  ScreenService& _screenService;
  InputService& _inputService;
};

}  // namespace game::infrastructure
