/*
 * Finds a scene's template path by its index in the build list and swaps the world's root objects
 * for an instance of that template. Each method asks the store for the list anew, so a loaded list
 * comes from the cache, and one that failed is logged again.
 */
#include "engine/assets/SceneLoader.h"

#include <vector>

#include "engine/assets/BuildList.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine::assets {

SceneLoader::SceneLoader(std::shared_ptr<ResourceStore> store, core::World& world)
    : _store(std::move(store)), _world(world) {
  // Lets the store read a BuildList without the type being registered as a record.
  _store->AddRecordLoader<BuildList>();
}


int SceneLoader::SceneCount() const {
  const auto list = _store->Load<BuildList>(BuildList::kPath);
  return list != nullptr ? static_cast<int>(list->scenes.size()) : 0;
}

std::string SceneLoader::ScenePath(int buildIndex) const {
  const auto list = _store->Load<BuildList>(BuildList::kPath);
  if (list == nullptr || buildIndex < 0 || buildIndex >= static_cast<int>(list->scenes.size())) return {};
  return list->scenes[static_cast<std::size_t>(buildIndex)];
}

core::SceneObject* SceneLoader::LoadScene(int buildIndex) {
  const auto list = _store->Load<BuildList>(BuildList::kPath);
  if (list == nullptr) return nullptr;
  if (buildIndex < 0 || buildIndex >= static_cast<int>(list->scenes.size())) {
    core::Log::Error("BuildList.json: there is no scene with build index " + std::to_string(buildIndex) + " (it lists " +
                     std::to_string(list->scenes.size()) + ")");
    return nullptr;
  }
  const auto scene = _store->Load<Template>(list->scenes[static_cast<std::size_t>(buildIndex)]);
  if (scene == nullptr) return nullptr;
  // A copy taken before Instantiate adds the new root, so the loop below destroys only the old
  // ones. Destroying after the null check is what keeps the current scene when instantiation
  // fails.
  const std::vector<core::SceneObject*> previous = _world.RootObjects();
  core::SceneObject* root = scene->Instantiate(_world, nullptr);
  if (root == nullptr) return nullptr;
  for (core::SceneObject* old : previous) _world.Destroy(*old);
  return root;
}

}  // namespace engine::assets
