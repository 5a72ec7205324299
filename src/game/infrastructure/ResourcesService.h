#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/ResourceStore.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/IService.h"
#include "game/infrastructure/ScreensConfig.h"

namespace game::infrastructure {

// Loads the two configuration assets from the resource store on first use and keeps them.
class ResourcesService : public IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::ResourcesService";
  static constexpr std::string_view GAME_CONFIG_PATH = "Configs/GameConfig";
  static constexpr std::string_view SCREENS_CONFIG_PATH = "Configs/ScreensConfig";

  // The store of the game scene's world; null makes every load fail with a clear message.
  explicit ResourcesService(std::shared_ptr<engine::assets::ResourceStore> store) : _store(std::move(store)) {}

  void Init() override {}

  // The asset, loaded on first use. When it cannot be loaded nothing is kept, the next call
  // tries again, and this one fails with a NullReferenceError naming the file and the problem.
  const infrastructure::GameConfig& GameConfig();
  const infrastructure::ScreensConfig& ScreensConfig();
  // The screens configuration when it loads, for building screens ahead; null when it does
  // not, without reporting why: ScreensConfig() reports that when a screen is asked for.
  const infrastructure::ScreensConfig* PreparedScreensConfig();
  // The same game configuration, shared: for holders that keep it (snakes).
  std::shared_ptr<const infrastructure::GameConfig> SharedGameConfig() {
    GameConfig();
    return _gameConfig;
  }

  // The template (not an instance) of the level for a level index.
  const infrastructure::GameConfig::LevelTemplate& LoadLevelPrefab(int levelIndex);

 private:
  template <class T>
  const T& LoadCached(std::shared_ptr<const T>& cache, std::string_view path);

  std::shared_ptr<engine::assets::ResourceStore> _store;
  std::shared_ptr<const infrastructure::GameConfig> _gameConfig;
  std::shared_ptr<const infrastructure::ScreensConfig> _screensConfig;
};

}  // namespace game::infrastructure
