#include "game/infrastructure/LevelsMangerService.h"

#include <string>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/World.h"
#include "engine/settings/SettingsStore.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/GameObjectsService.h"
#include "game/infrastructure/ResourcesService.h"

namespace game::infrastructure {

LevelsMangerService::LevelsMangerService(GameObjectsService& gameObjectsService, ResourcesService& resourcesService)
    : _gameObjectsService(gameObjectsService), _resourcesService(resourcesService) {}

void LevelsMangerService::Init() {
  _currentLevelIndex = engine::settings::SettingsStore::Shared()->GetInt(CURRENT_LEVEL_KEY, 0);
  _isDebugMode = _resourcesService.GameConfig().IsDebugMode();
}

void LevelsMangerService::LoadCurrentLevel() {
  if (engine::core::SceneObject* previous = _currentLevelGameObject.Get()) previous->GetWorld().Destroy(*previous);
  _currentLevelGameObject = _gameObjectsService.LoadLevel(_currentLevelIndex);
  engine::analytics::AnalyticsSdk::ReportLevelStart(_currentLevelIndex);
}

void LevelsMangerService::IncreaseLevelIndex() {
  if (_isDebugMode) return;
  ++_currentLevelIndex;
  Save();
}

void LevelsMangerService::Save() {
  engine::settings::SettingsStore::Shared()->SetInt(CURRENT_LEVEL_KEY, _currentLevelIndex);
}

}  // namespace game::infrastructure
