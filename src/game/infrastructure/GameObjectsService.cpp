#include "game/infrastructure/GameObjectsService.h"

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/ui/screens/ScreenBase.h"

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

void GameObjectsService::PrepareScreens() {
  engine::core::SceneObject* uiRoot = GameSceneReferences::UiRoot().Get();
  const infrastructure::ScreensConfig* screens = _resourcesService.PreparedScreensConfig();
  if (uiRoot == nullptr || screens == nullptr) return;
  for (const ScreensConfig::ScreenTemplate& screen : screens->Screens()) {
    if (!screen) continue;
    // Makes the class tests' prototypes that finding a screen by its class uses.
    screen->HasComponent<ui::screens::ScreenBase>();
    if (!HasPrepared(*screen)) Prepare(*screen, *uiRoot);
  }
}

bool GameObjectsService::HasPrepared(const engine::assets::Template& source) const {
  for (const PreparedScreen& prepared : _preparedScreens)
    if (prepared.source == &source && prepared.object && !prepared.object->IsBeingDestroyed()) return true;
  return false;
}

void GameObjectsService::Prepare(const engine::assets::Template& source, engine::core::SceneObject& uiRoot) {
  // A root switched off in the template would stay so when shown: nothing to gain there.
  if (!source.Nodes().front().active) return;
  engine::core::World& world = uiRoot.GetWorld();
  // Built under a switched-off holder, the screen's components get OnCreated but are not
  // switched on; it then waits switched off under the UI root, placed as an instance is.
  engine::core::SceneObject& holder = world.CreateObject("PreparingScreen");
  holder.SetActive(false);
  std::vector<engine::assets::AssetError> errors;
  engine::core::SceneObject* instance = source.TryInstantiate(world, &holder, errors);
  if (instance != nullptr) {
    for (const auto& error : errors) engine::core::Log::Error(error.Message());
    instance->SetActive(false);
    instance->SetParent(&uiRoot, false);
    // Room for the listener its screen adds when shown.
    std::vector<engine::ui::Button*> buttons;
    instance->GetComponentsInChildren(buttons, true);
    for (engine::ui::Button* button : buttons) button->ReserveClickListeners(1);
    std::erase_if(_preparedScreens, [](const PreparedScreen& p) { return !p.object || p.object->IsBeingDestroyed(); });
    _preparedScreens.push_back({&source, engine::core::Handle<engine::core::SceneObject>(instance)});
  }
  world.Destroy(holder);
}

engine::core::SceneObject* GameObjectsService::TakePreparedScreen(const engine::assets::Template& source) {
  for (PreparedScreen& prepared : _preparedScreens) {
    engine::core::SceneObject* object = prepared.object.Get();
    if (prepared.source != &source || object == nullptr || object->IsBeingDestroyed()) continue;
    prepared.object.Reset();
    object->SetSiblingIndex(object->Parent() != nullptr ? object->Parent()->ChildCount() - 1 : 0);
    object->SetActive(true);
    return object;
  }
  return nullptr;
}

}  // namespace game::infrastructure
