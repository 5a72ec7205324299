#include "game/infrastructure/LevelsMangerService.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/settings/SettingsStore.h"
#include "engine/tween/TweenSystem.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/GameObjectsService.h"
#include "game/infrastructure/ResourcesService.h"
#include "game/level/LevelGrowth.h"

namespace game::infrastructure {

namespace {

// One more level won. At the top of the index's range the index steps back by whole loop
// lengths instead of overflowing: the loop level chosen is the index modulo the loop count,
// so the same level comes next. With no loop levels there is nothing past the base levels
// and the index stays where it is.
std::int32_t IndexAfterWin(std::int32_t index, const GameConfig& config) {
  constexpr std::int64_t kTop = std::numeric_limits<std::int32_t>::max();
  std::int64_t next = std::int64_t{index} + 1;
  if (next <= kTop) return static_cast<std::int32_t>(next);
  const auto loops = static_cast<std::int64_t>(config.LoopLevels.size());
  if (loops == 0) return index;
  next -= loops * ((next - kTop + loops - 1) / loops);
  return static_cast<std::int32_t>(next);
}

}  // namespace

LevelsMangerService::LevelsMangerService(GameObjectsService& gameObjectsService, ResourcesService& resourcesService)
    : _gameObjectsService(gameObjectsService), _resourcesService(resourcesService) {}

void LevelsMangerService::Init() {
  const auto settings = engine::settings::SettingsStore::Shared();
  _currentLevelIndex = settings->GetInt(CURRENT_LEVEL_KEY, 0);
  // The first win saves the key; its entry is made now rather than in that frame.
  settings->PrepareKey(CURRENT_LEVEL_KEY);
  _isDebugMode = _resourcesService.GameConfig().IsDebugMode();
  if (_currentLevelIndex < 0) RepairNegativeIndex();
}

void LevelsMangerService::RepairNegativeIndex() {
  // No level has a negative index: play would stop at the first load, on every start.
  const auto settings = engine::settings::SettingsStore::Shared();
  engine::core::Log::Warning(settings->File().string() + ": the stored level index " +
                             std::to_string(_currentLevelIndex) + " is negative; the game starts from the first level");
  _currentLevelIndex = 0;
  if (!_isDebugMode) Save();
}

void LevelsMangerService::LoadCurrentLevel() {
  if (engine::core::SceneObject* previous = _currentLevelGameObject.Get()) previous->GetWorld().Destroy(*previous);
  _currentLevelGameObject = _gameObjectsService.LoadLevel(_currentLevelIndex);
  // What the level's frames would otherwise make in play: room for the player's body to
  // grow, and the result screens its end shows.
  level::LevelGrowth::ReservePlayerBody(*_currentLevelGameObject,
                                        _resourcesService.GameConfig().SnakeConfig().NodesDistance());
  _gameObjectsService.PrepareScreens();
  // With the parts and screens made: room for every collider they hold to switch on in play.
  if (auto* physics = _currentLevelGameObject->GetWorld().FindSystem<engine::physics::PhysicsWorld>())
    physics->ReserveForColliders();
  // The tweens its gates and the head play come from there, with room made ahead.
  _currentLevelGameObject->GetWorld().System<engine::tween::TweenSystem>();
  engine::analytics::AnalyticsSdk::ReportLevelStart(_currentLevelIndex);
}

void LevelsMangerService::IncreaseLevelIndex() {
  if (_isDebugMode) return;
  _currentLevelIndex = IndexAfterWin(_currentLevelIndex, _resourcesService.GameConfig());
  Save();
}

void LevelsMangerService::Save() {
  engine::settings::SettingsStore::Shared()->SetInt(CURRENT_LEVEL_KEY, _currentLevelIndex);
}

}  // namespace game::infrastructure
