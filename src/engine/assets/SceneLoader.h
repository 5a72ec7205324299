#pragma once

#include <memory>
#include <string>

namespace engine::core {
class SceneObject;
class World;
}  // namespace engine::core

namespace engine::assets {

class ResourceStore;

// Loads scenes by build index: entry n of content/BuildList.json names a template, which
// is instantiated at the world root in place of the current scene.
class SceneLoader {
 public:
  SceneLoader(std::shared_ptr<ResourceStore> store, core::World& world);

  // How many scenes the build list names (0, after logging, when it cannot be read).
  int SceneCount() const;
  // The template path of a scene; empty when there is none.
  std::string ScenePath(int buildIndex) const;

  // Destroys every root object of the world (at the end of the frame, as usual) and
  // instantiates the scene. When the scene cannot be loaded the current one stays and
  // nullptr is returned, after logging why.
  core::SceneObject* LoadScene(int buildIndex);

 private:
  std::shared_ptr<ResourceStore> _store;
  core::World& _world;
};

}  // namespace engine::assets
