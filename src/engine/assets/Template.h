#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/ComponentType.h"
#include "engine/assets/TemplateNode.h"

namespace engine::core {
class SceneObject;
class World;
}  // namespace engine::core

namespace engine::assets {

class ResourceStore;
class TypeRegistry;

// A loaded template: a tree of objects with their components and field values, nested
// template instances expanded, every field value and reference already checked. Load one
// with ResourceStore::Load<Template>("Templates/Food").
class Template {
 public:
  Template(std::string path, std::vector<TemplateNode> nodes, std::shared_ptr<const TypeRegistry> registry,
           std::weak_ptr<ResourceStore> store);

  const std::string& Path() const { return _path; }
  const std::string& Name() const { return _nodes.front().name; }
  // Pre-order; node 0 is the root.
  const std::vector<TemplateNode>& Nodes() const { return _nodes; }
  const TypeRegistry& Registry() const { return *_registry; }

  // Whether the root object has a component of class T, deriving from T or implementing T,
  // without instantiating anything.
  template <class T>
  bool HasComponent() const {
    for (const auto& component : _nodes.front().components)
      if (component.type->IsA<T>()) return true;
    return false;
  }

  // A new instance under `parent` (a root of the world when null), the template's placement
  // taken as local to the parent. Every field and reference is set first; then, before this
  // returns, all the new components get OnCreated, then the switched-on ones OnSwitchedOn.
  // nullptr (after logging) when it cannot be built; nothing is then left in the scene.
  core::SceneObject* Instantiate(core::World& world, core::SceneObject* parent = nullptr) const;
  core::SceneObject* TryInstantiate(core::World& world, core::SceneObject* parent,
                                    std::vector<AssetError>& errors) const;

  // Reads every field into detached components and resolves every reference: the problems
  // instantiation would meet, and required fields left empty. The loader runs it once, so a
  // loaded template builds cleanly. Values outside their usual range go to `warnings`.
  std::vector<AssetError> Check(std::vector<AssetError>* warnings = nullptr) const;

 private:
  std::string _path;
  std::vector<TemplateNode> _nodes;
  std::shared_ptr<const TypeRegistry> _registry;
  std::weak_ptr<ResourceStore> _store;
};

}  // namespace engine::assets
