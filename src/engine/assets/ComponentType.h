#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/assets/FieldInfo.h"

namespace engine::core {
class Component;
class SceneObject;
}  // namespace engine::core

namespace engine::assets {

// A component class known by name to data files: how to add one to an object, its declared
// fields, and whether a component is of this class. Abstract classes and interfaces can be
// registered too, so references may name them ("Head#ISnakeTrigger"); they cannot be added.
//
// Components are constructed outside a world to check a template's fields before anything
// is added to the scene, so constructors and destructors must not reach the object or the
// world (that work belongs in OnCreated and OnRemoved).
class ComponentType {
 public:
  struct Operations {
    std::function<core::Component&(core::SceneObject&)> addTo;           // empty when abstract
    std::function<std::unique_ptr<core::Component>()> createDetached;    // empty when abstract
    std::function<void*(core::Component&)> fieldOwner;                   // the instance as the declaring class
    std::function<bool(const core::Component&)> isInstance;              // of this class, or deriving from it
  };

  ComponentType(std::string name, std::type_index type, const std::vector<FieldInfo>* fields, Operations operations);

  const std::string& Name() const { return _name; }
  std::type_index Type() const { return _type; }
  bool IsAbstract() const { return !_operations.addTo; }
  const std::vector<FieldInfo>& Fields() const { return *_fields; }
  const FieldInfo* FindField(std::string_view name) const;

  core::Component& AddTo(core::SceneObject& object) const;
  std::unique_ptr<core::Component> CreateDetached() const;
  void* FieldOwner(core::Component& component) const { return _operations.fieldOwner(component); }
  const void* FieldOwner(const core::Component& component) const {
    return _operations.fieldOwner(const_cast<core::Component&>(component));
  }
  bool IsInstance(const core::Component& component) const { return _operations.isInstance(component); }

  // Whether components of this class are U, derive from U or implement U; false for
  // abstract entries.
  template <class U>
  bool IsA() const {
    const core::Component* prototype = Prototype();
    return prototype != nullptr && dynamic_cast<const U*>(prototype) != nullptr;
  }
  // The same test against another registered entry (by name in references).
  bool IsA(const ComponentType& other) const;

  // One detached instance kept for class tests; nullptr for abstract entries.
  const core::Component* Prototype() const;

 private:
  std::string _name;
  std::type_index _type;
  const std::vector<FieldInfo>* _fields;
  Operations _operations;
  mutable std::unique_ptr<core::Component> _prototype;
};

}  // namespace engine::assets
