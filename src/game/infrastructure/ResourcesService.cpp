#include "game/infrastructure/ResourcesService.h"

#include <string>
#include <vector>

#include "common/NullReferenceError.h"
#include "engine/core/Log.h"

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

const ScreensConfig* ResourcesService::PreparedScreensConfig() {
  if (_screensConfig) return _screensConfig.get();
  if (!_store) return nullptr;
  std::vector<engine::assets::AssetError> errors;
  auto loaded = _store->TryLoad<infrastructure::ScreensConfig>(SCREENS_CONFIG_PATH, errors);
  // A failure is remembered by the store, with its problems, for ScreensConfig() to report.
  if (!loaded) return nullptr;
  // Loaded all the same: the store keeps it and will not report these again.
  for (const auto& error : errors) engine::core::Log::Error(error.Message());
  _screensConfig = std::move(loaded);
  return _screensConfig.get();
}

const GameConfig::LevelTemplate& ResourcesService::LoadLevelPrefab(int levelIndex) {
  return GameConfig().GetLevelByIndex(levelIndex);
}

}  // namespace game::infrastructure
