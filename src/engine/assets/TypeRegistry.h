#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/assets/ComponentType.h"
#include "engine/assets/EnumType.h"
#include "engine/assets/FieldList.h"
#include "engine/assets/LayerNames.h"
#include "engine/assets/RecordType.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine::assets {

// The component classes, record types and enums that data files may name, and the layer
// names. Filled at start-up by explicit calls (RegisterEngineTypes, and one registration
// function per library), never by static initialisers. Registering a name twice is a
// programming error and throws std::logic_error.
class TypeRegistry {
 public:
  TypeRegistry() = default;
  TypeRegistry(const TypeRegistry&) = delete;
  TypeRegistry& operator=(const TypeRegistry&) = delete;

  // A component class; abstract classes and interfaces that components implement may be
  // registered too (for references by class name and class tests), but not added.
  template <class T>
  const ComponentType& AddComponent(std::string name);

  // A plain record: nested in components, or the content of a configuration asset.
  template <class T>
  const RecordType& AddRecord(std::string name);

  // An enum written by the names given here.
  template <class E>
    requires std::is_enum_v<E>
  const EnumType& AddEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values);

  const ComponentType* FindComponent(std::string_view name) const;
  const ComponentType* FindComponent(std::type_index type) const;
  // The entry of the component's own (most derived) class.
  const ComponentType* ComponentTypeOf(const core::Component& component) const;
  const RecordType* FindRecord(std::string_view name) const;
  const RecordType* FindRecord(std::type_index type) const;
  const EnumType* FindEnum(std::type_index type) const;
  // Every registered component class name, for suggestions in messages.
  std::vector<std::string> ComponentNames() const;
  // Every registered record name, in registration order.
  std::vector<std::string> RecordNames() const;
  // The registered name of a component class, record or enum, or `fallback`.
  std::string NameOf(std::type_index type, std::string_view fallback) const;

  LayerNames& Layers() { return _layers; }
  const LayerNames& Layers() const { return _layers; }

 private:
  // What a name or a class stands for, so that finding one does not walk every registration
  // (the lists keep registration order).
  struct Entry {
    const ComponentType* component = nullptr;
    const RecordType* record = nullptr;
    const EnumType* enumType = nullptr;
  };

  void CheckNewName(const std::string& name, std::type_index type) const;
  void Index(const std::string& name, std::type_index type, Entry entry);

  std::vector<std::unique_ptr<ComponentType>> _components;
  std::vector<std::unique_ptr<RecordType>> _records;
  std::vector<std::pair<std::type_index, std::unique_ptr<EnumType>>> _enums;
  std::map<std::string, Entry, std::less<>> _byName;
  std::unordered_map<std::type_index, Entry> _byType;
  LayerNames _layers;
};

template <class T>
const ComponentType& TypeRegistry::AddComponent(std::string name) {
  static_assert(std::is_polymorphic_v<T>, "components and the interfaces they implement are polymorphic");
  CheckNewName(name, typeid(T));
  ComponentType::Operations operations;
  if constexpr (std::is_base_of_v<core::Component, T> && !std::is_abstract_v<T>) {
    operations.addTo = [](core::SceneObject& object) -> core::Component& { return object.AddComponent<T>(); };
    operations.createDetached = [] { return std::unique_ptr<core::Component>(std::make_unique<T>()); };
    operations.fieldOwner = [](core::Component& c) -> void* { return static_cast<T*>(&c); };
  } else {
    operations.fieldOwner = [](core::Component& c) -> void* { return dynamic_cast<T*>(&c); };
  }
  operations.isInstance = [](const core::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
  _components.push_back(std::make_unique<ComponentType>(std::move(name), typeid(T), &FieldsOf<T>(), std::move(operations)));
  Index(_components.back()->Name(), typeid(T), {_components.back().get(), nullptr, nullptr});
  return *_components.back();
}

template <class T>
const RecordType& TypeRegistry::AddRecord(std::string name) {
  CheckNewName(name, typeid(T));
  _records.push_back(std::make_unique<RecordType>(std::move(name), typeid(T), &FieldsOf<T>(),
                                                  [] { return std::static_pointer_cast<void>(std::make_shared<T>()); }));
  Index(_records.back()->Name(), typeid(T), {nullptr, _records.back().get(), nullptr});
  return *_records.back();
}

template <class E>
  requires std::is_enum_v<E>
const EnumType& TypeRegistry::AddEnum(std::string name, std::initializer_list<std::pair<const char*, E>> values) {
  CheckNewName(name, typeid(E));
  std::vector<std::pair<std::string, long long>> named;
  for (const auto& [n, v] : values) named.emplace_back(n, static_cast<long long>(v));
  _enums.emplace_back(std::type_index(typeid(E)), std::make_unique<EnumType>(std::move(name), std::move(named)));
  Index(_enums.back().second->Name(), typeid(E), {nullptr, nullptr, _enums.back().second.get()});
  return *_enums.back().second;
}

}  // namespace engine::assets
