#include "engine/assets/TypeRegistry.h"

namespace engine::assets {

void TypeRegistry::CheckNewName(const std::string& name, std::type_index type) const {
  if (name.empty()) throw std::logic_error("A registered type needs a name");
  if (FindComponent(name) != nullptr || FindRecord(name) != nullptr)
    throw std::logic_error("The type name \"" + name + "\" is registered twice");
  for (const auto& [t, e] : _enums)
    if (e->Name() == name) throw std::logic_error("The type name \"" + name + "\" is registered twice");
  if (FindComponent(type) != nullptr || FindRecord(type) != nullptr || FindEnum(type) != nullptr)
    throw std::logic_error("The class registered as \"" + name + "\" is already registered under another name");
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  for (const auto& type : _components)
    if (type->Name() == name) return type.get();
  return nullptr;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
  for (const auto& entry : _components)
    if (entry->Type() == type) return entry.get();
  return nullptr;
}

const ComponentType* TypeRegistry::ComponentTypeOf(const core::Component& component) const {
  return FindComponent(std::type_index(typeid(component)));
}

std::vector<std::string> TypeRegistry::RecordNames() const {
  std::vector<std::string> names;
  for (const auto& record : _records) names.push_back(record->Name());
  return names;
}

std::vector<std::string> TypeRegistry::ComponentNames() const {
  std::vector<std::string> names;
  for (const auto& type : _components) names.push_back(type->Name());
  return names;
}

const RecordType* TypeRegistry::FindRecord(std::string_view name) const {
  for (const auto& type : _records)
    if (type->Name() == name) return type.get();
  return nullptr;
}

const RecordType* TypeRegistry::FindRecord(std::type_index type) const {
  for (const auto& entry : _records)
    if (entry->Type() == type) return entry.get();
  return nullptr;
}

const EnumType* TypeRegistry::FindEnum(std::type_index type) const {
  for (const auto& [t, e] : _enums)
    if (t == type) return e.get();
  return nullptr;
}

std::string TypeRegistry::NameOf(std::type_index type, std::string_view fallback) const {
  if (const auto* c = FindComponent(type)) return c->Name();
  if (const auto* r = FindRecord(type)) return r->Name();
  if (const auto* e = FindEnum(type)) return e->Name();
  return std::string(fallback);
}

}  // namespace engine::assets
