/*
 * Looks up a component class's fields and makes instances through the stored operations. For
 * abstract entries AddTo and CreateDetached throw, while Prototype returns null and IsA false.
 */
#include "engine/assets/ComponentType.h"

#include <stdexcept>

#include "engine/core/Component.h"

namespace engine::assets {

ComponentType::ComponentType(std::string name, std::type_index type, const std::vector<FieldInfo>* fields,
                             Operations operations)
    : _name(std::move(name)), _type(type), _fields(fields), _operations(std::move(operations)) {}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const auto& field : *_fields)
    if (field.name == name) return &field;
  return nullptr;
}

core::Component& ComponentType::AddTo(core::SceneObject& object) const {
  if (IsAbstract()) throw std::logic_error("The component class " + _name + " is abstract and cannot be added");
  return _operations.addTo(object);
}

std::unique_ptr<core::Component> ComponentType::CreateDetached() const {
  if (IsAbstract()) throw std::logic_error("The component class " + _name + " is abstract and cannot be made");
  return _operations.createDetached();
}

// Lets `other` test this class's prototype, so `other` may be abstract, but an abstract entry on
// this side gives false.
bool ComponentType::IsA(const ComponentType& other) const {
  const core::Component* prototype = Prototype();
  return prototype != nullptr && other.IsInstance(*prototype);
}

const core::Component* ComponentType::Prototype() const {
  if (IsAbstract()) return nullptr;
  // Created on first use and then kept, so later class tests share one instance and the returned
  // pointer lasts as long as this entry.
  if (_prototype == nullptr) _prototype = _operations.createDetached();
  return _prototype.get();
}

}  // namespace engine::assets
