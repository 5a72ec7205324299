/*
 * Answers lookups by name or by C++ class through two indexes that hold the same entries.
 * Registration checks the name and the class, stores the new description in its list and then
 * indexes it under both keys. Components, records and enums share these indexes, so a name can
 * stand for just one of them.
 */
#include "engine/assets/TypeRegistry.h"

namespace engine::assets {

// Has to run before anything is stored: Index uses emplace, which would quietly keep the old entry
// for a key already taken.
void TypeRegistry::CheckNewName(const std::string& name, std::type_index type) const {
  if (name.empty()) throw std::logic_error("A registered type needs a name");
  if (_byName.find(name) != _byName.end())
    throw std::logic_error("The type name \"" + name + "\" is registered twice");
  if (_byType.find(type) != _byType.end())
    throw std::logic_error("The class registered as \"" + name + "\" is already registered under another name");
}

// The pointers in an entry stay valid as the lists grow, because the lists own the descriptions
// through unique_ptr and growing moves just those owners.
void TypeRegistry::Index(const std::string& name, std::type_index type, Entry entry) {
  _byName.emplace(name, entry);
  _byType.emplace(type, entry);
}

const ComponentType* TypeRegistry::FindComponent(std::string_view name) const {
  const auto it = _byName.find(name);
  // Also null when the name belongs to a record or an enum, whose entry has no component.
  return it != _byName.end() ? it->second.component : nullptr;
}

const ComponentType* TypeRegistry::FindComponent(std::type_index type) const {
  const auto it = _byType.find(type);
  return it != _byType.end() ? it->second.component : nullptr;
}

const ComponentType* TypeRegistry::ComponentTypeOf(const core::Component& component) const {
  // typeid sees the object's dynamic class, so an unregistered subclass of a registered class
  // gives null, not its base.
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
  const auto it = _byName.find(name);
  return it != _byName.end() ? it->second.record : nullptr;
}

const RecordType* TypeRegistry::FindRecord(std::type_index type) const {
  const auto it = _byType.find(type);
  return it != _byType.end() ? it->second.record : nullptr;
}

const EnumType* TypeRegistry::FindEnum(std::type_index type) const {
  const auto it = _byType.find(type);
  return it != _byType.end() ? it->second.enumType : nullptr;
}

std::string TypeRegistry::NameOf(std::type_index type, std::string_view fallback) const {
  const auto it = _byType.find(type);
  if (it == _byType.end()) return std::string(fallback);
  const Entry& entry = it->second;
  if (entry.component != nullptr) return entry.component->Name();
  // An entry is indexed with exactly one pointer set, so with neither component nor record the
  // enum is there.
  return entry.record != nullptr ? entry.record->Name() : entry.enumType->Name();
}

}  // namespace engine::assets
