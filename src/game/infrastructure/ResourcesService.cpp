#include "game/infrastructure/ResourcesService.h"

#include <string>

#include "common/NullReferenceError.h"

namespace game::infrastructure {

template <class T>
const T& ResourcesService::LoadCached(std::shared_ptr<const T>& cache, std::string_view path) {
  if (cache) return *cache;
  if (!_store) throw common::NullReferenceError(std::string(path) + " cannot be loaded: the scene has no resource store");
  // The store writes each problem of the file to the error log.
  cache = _store->Load<T>(path);
  if (!cache) throw common::NullReferenceError(std::string(path) + " could not be loaded (see the errors above)");
  return *cache;
}

const GameConfig& ResourcesService::GameConfig() { return LoadCached(_gameConfig, GAME_CONFIG_PATH); }

const ScreensConfig& ResourcesService::ScreensConfig() { return LoadCached(_screensConfig, SCREENS_CONFIG_PATH); }

const GameConfig::LevelTemplate& ResourcesService::LoadLevelPrefab(int levelIndex) {
  return GameConfig().GetLevelByIndex(levelIndex);
}

}  // namespace game::infrastructure
