#pragma once

#include <cstdint>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/infrastructure/IService.h"

namespace game::infrastructure {

class GameObjectsService;
class ResourcesService;

// Keeps the index of the level to play in the persistent settings and places that level into
// the scene. The index is the number of levels won so far; a loss or a reset keeps it, and in
// debug mode it never moves.
class LevelsMangerService : public IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::LevelsMangerService";
  // The persistent setting's key, spelled as stored players' files have it.
  static constexpr std::string_view CURRENT_LEVEL_KEY = "CurrenLevelIndex";

  LevelsMangerService(GameObjectsService& gameObjectsService, ResourcesService& resourcesService);

  // Reads the stored index (0 when absent) and the configuration's debug flag. A negative
  // stored index is reported once, replaced by 0 and (outside debug mode) stored.
  void Init() override;

  // Destroys the live level instance, if any, places the one for the current index under the
  // game root and reports its start. When there is no level for the index, the error
  // propagates after the old instance was destroyed: no level, no report.
  void LoadCurrentLevel();
  // Outside debug mode: one more level won, stored at once. At the top of the index's range it
  // steps back by whole loop lengths, so the same level still comes next.
  void IncreaseLevelIndex();

  std::int32_t CurrentLevelIndex() const { return _currentLevelIndex; }
  // The live level instance; absent before the first load and once it is destroyed.
  engine::core::Handle<engine::core::SceneObject> CurrentLevel() const { return _currentLevelGameObject; }

 private:
  void Save();
  void RepairNegativeIndex();

  GameObjectsService& _gameObjectsService;
  ResourcesService& _resourcesService;
  engine::core::Handle<engine::core::SceneObject> _currentLevelGameObject;
  std::int32_t _currentLevelIndex = 0;
  bool _isDebugMode = false;
};

}  // namespace game::infrastructure
