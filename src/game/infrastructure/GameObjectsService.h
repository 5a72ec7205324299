#pragma once

#include <string_view>

#include "common/NullReferenceError.h"
#include "engine/assets/Template.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "game/infrastructure/GameSceneReferences.h"
#include "game/infrastructure/IService.h"
#include "game/infrastructure/ResourcesService.h"

namespace game::infrastructure {

// Places levels and screens into the scene: a level under the game root, a screen under the
// UI root, each from its template with the template's placement taken as local to the root.
// Instantiation runs the new components' creation and switch-on steps before it returns.
class GameObjectsService : public IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::GameObjectsService";

  explicit GameObjectsService(ResourcesService& resourcesService) : _resourcesService(resourcesService) {}

  void Init() override {}

  engine::core::Handle<engine::core::SceneObject> LoadLevel(int levelIndex);

  // The screen of class TScreenType, instantiated and initialised (its button wired).
  template <class TScreenType>
  engine::core::Handle<TScreenType> LoadScreen() {
    const auto& screenTemplate = _resourcesService.ScreensConfig().template GetScreenByType<TScreenType>();
    engine::core::SceneObject& instance = Instantiate(*screenTemplate, *GameSceneReferences::UiRoot());
    auto* screen = instance.GetComponent<TScreenType>();
    screen->Init();
    return engine::core::Handle<TScreenType>(screen);
  }

 private:
  static engine::core::SceneObject& Instantiate(const engine::assets::Template& source,
                                                engine::core::SceneObject& parent);

  ResourcesService& _resourcesService;
};

}  // namespace game::infrastructure
