#pragma once

namespace engine::core {
class SceneObject;
}

namespace engine::assets {

class TypeRegistry;

// Copies a live object with its children and components. Reflected fields are copied;
// references to objects and components inside the copied tree point into the copy, others
// stay as they are. Components of classes the registry does not know are left out (with a
// warning). Like instantiation, the copy's components get OnCreated, then OnSwitchedOn,
// before Copy returns. Objects and components being destroyed are not copied.
class ObjectCopier {
 public:
  explicit ObjectCopier(const TypeRegistry& registry) : _registry(registry) {}

  // The copy, under `parent` (a root when null). The source's local placement becomes the
  // copy's local placement under `parent`, or with keepWorldPlacement its world placement
  // stays the same.
  core::SceneObject& Copy(core::SceneObject& source, core::SceneObject* parent, bool keepWorldPlacement = false) const;

 private:
  const TypeRegistry& _registry;
};

}  // namespace engine::assets
