#pragma once

#include <string_view>
#include <vector>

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

  // The screen of class TScreenType, instantiated and initialised (its button wired). A
  // screen of its template built ahead (PrepareScreens) is switched on and used instead of a
  // new instance: it comes out as one would, last under the UI root, its components switched
  // on, then initialised.
  template <class TScreenType>
  engine::core::Handle<TScreenType> LoadScreen() {
    const auto& screenTemplate = _resourcesService.ScreensConfig().template GetScreenByType<TScreenType>();
    engine::core::SceneObject* instance = TakePreparedScreen(*screenTemplate);
    if (instance == nullptr) instance = &Instantiate(*screenTemplate, *GameSceneReferences::UiRoot());
    auto* screen = instance->GetComponent<TScreenType>();
    screen->Init();
    return engine::core::Handle<TScreenType>(screen);
  }

  // Builds each screen of the screens configuration that has none waiting, switched off
  // under the UI root, so that a level's end only switches one on. Called while a level is
  // built. A configuration or template with problems is left to LoadScreen, which reports
  // them when the screen is asked for, as before.
  void PrepareScreens();

 private:
  struct PreparedScreen {
    const engine::assets::Template* source = nullptr;
    engine::core::Handle<engine::core::SceneObject> object;
  };

  static engine::core::SceneObject& Instantiate(const engine::assets::Template& source,
                                                engine::core::SceneObject& parent);
  bool HasPrepared(const engine::assets::Template& source) const;
  void Prepare(const engine::assets::Template& source, engine::core::SceneObject& uiRoot);
  // The waiting screen of that template, switched on; null when there is none.
  engine::core::SceneObject* TakePreparedScreen(const engine::assets::Template& source);

  ResourcesService& _resourcesService;
  std::vector<PreparedScreen> _preparedScreens;
};

}  // namespace game::infrastructure
