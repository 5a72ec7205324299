#pragma once

#include <nlohmann/json.hpp>

namespace engine::core {
class SceneObject;
}

namespace engine::assets {

class IAssetLoader;
class TypeRegistry;

// Writes a live object tree as a template file: the objects with their placement, their
// components of registered classes with every declared field, references as paths from the
// root and assets by their resource paths. Reading the result back builds the same tree.
// References to objects outside the tree cannot be written and come out empty.
class TemplateWriter {
 public:
  TemplateWriter(const TypeRegistry& registry, const IAssetLoader* assets) : _registry(registry), _assets(assets) {}

  nlohmann::json Write(const core::SceneObject& root) const;

 private:
  nlohmann::json WriteObject(const core::SceneObject& object, const core::SceneObject& root) const;

  const TypeRegistry& _registry;
  const IAssetLoader* _assets;
};

}  // namespace engine::assets
