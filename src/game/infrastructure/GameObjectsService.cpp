#include "game/infrastructure/GameObjectsService.h"

#include <string>

namespace game::infrastructure {

engine::core::Handle<engine::core::SceneObject> GameObjectsService::LoadLevel(int levelIndex) {
  const GameConfig::LevelTemplate& level = _resourcesService.LoadLevelPrefab(levelIndex);
  if (!level) throw common::NullReferenceError("The level list has no template for level " + std::to_string(levelIndex));
  return engine::core::Handle<engine::core::SceneObject>(&Instantiate(*level, *GameSceneReferences::GameRoot()));
}

engine::core::SceneObject& GameObjectsService::Instantiate(const engine::assets::Template& source,
                                                           engine::core::SceneObject& parent) {
  engine::core::SceneObject* instance = source.Instantiate(parent.GetWorld(), &parent);
  // The template writes its problems to the error log; nothing of it is left in the scene.
  if (instance == nullptr) throw common::NullReferenceError(source.Path() + " could not be placed in the scene");
  return *instance;
}

}  // namespace game::infrastructure
