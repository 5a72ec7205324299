/*
 * Moves the game between playing and result screens by directing the input, screen and level
 * services; it holds no state beyond references to them.
 */
#include "game/infrastructure/GameService.h"

#include "engine/analytics/AnalyticsSdk.h"
#include "game/infrastructure/InputService.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/infrastructure/ScreenService.h"
#include "game/ui/screens/LoseScreen.h"
#include "game/ui/screens/VictoryScreen.h"

namespace game::infrastructure {

GameService::GameService(InputService& inputService, LevelsMangerService& levelsMangerService,
                         ScreenService& screenService)
    : _levelsMangerService(levelsMangerService), _screenService(screenService), _inputService(inputService) {}

void GameService::StartGame() {
  _inputService.EnableInput(true);
  _screenService.HideCurrentScreen();
  _levelsMangerService.LoadCurrentLevel();
}

void GameService::ResetLevel() { _levelsMangerService.LoadCurrentLevel(); }

void GameService::EndLevel(bool isWon) {
  // Runs before IncreaseLevelIndex, so a win is reported under the index of the level just played.
  engine::analytics::AnalyticsSdk::ReportLevelCompleted(_levelsMangerService.CurrentLevelIndex(), isWon);
  _inputService.EnableInput(false);
  if (!isWon) {
    _screenService.ShowScreen<ui::screens::LoseScreen>();
    // A loss leaves here with the level index unchanged.
    return;
  }
  _screenService.ShowScreen<ui::screens::VictoryScreen>();
  // Only the index moves on; the next level is loaded by a later StartGame or ResetLevel.
  _levelsMangerService.IncreaseLevelIndex();
}

}  // namespace game::infrastructure
