#pragma once

#include <concepts>
#include <string_view>

namespace game::infrastructure {

// A type that the service registry can be keyed by declares its full name, namespace
// included, because the registry's messages name the key type:
//   static constexpr std::string_view ServiceTypeName = "game::infrastructure::InputService";
template <class T>
concept NamedServiceType = requires {
  { T::ServiceTypeName } -> std::convertible_to<std::string_view>;
};

// The identity of a registration key: one value per type, compared by identity, carrying the
// type's declared name for messages.
class ServiceKey {
 public:
  template <NamedServiceType T>
  static ServiceKey Of() {
    return ServiceKey(&kTag<T>, T::ServiceTypeName);
  }

  std::string_view Name() const { return _name; }
  bool operator==(const ServiceKey& other) const { return _identity == other._identity; }

 private:
  ServiceKey(const void* identity, std::string_view name) : _identity(identity), _name(name) {}

  // An inline variable has one address in the whole program, so it identifies T.
  template <class T>
  static inline const char kTag = 0;

  const void* _identity;
  std::string_view _name;
};

}  // namespace game::infrastructure
