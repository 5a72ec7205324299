#pragma once

#include <concepts>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/NullReferenceError.h"
#include "game/infrastructure/IService.h"
#include "game/infrastructure/IUpdateableService.h"
#include "game/infrastructure/ServiceKey.h"

namespace engine::core {
class World;
}

namespace game::infrastructure {

class ICoroutineRunnerService;

template <class T>
concept ServiceType = NamedServiceType<T> && std::derived_from<T, IService>;

// The registry of the game scene's global services. Every piece of game logic reaches the
// services through the static Container, the most recently built registry.
//
// A service is registered under the type named at the call (an interface or a class), not
// under the object's own class, and is resolved by exactly that type. Registration order is
// kept: Init runs in it, and so does the per-frame step of the updateable services.
class ServicesHub {
 public:
  // The game scene's registry: made the Container at once, then the routine runner and the
  // seven game services registered in their fixed order (each built from the ones before it,
  // resolved through the Container) and initialised in that order. `world` is the scene the
  // services place levels and screens in and read the pointer and resources from.
  ServicesHub(ICoroutineRunnerService& coroutineRunner, engine::core::World& world);
  // An empty registry, made the Container at once. Tools and tests register what they need.
  ServicesHub();
  ~ServicesHub();
  ServicesHub(const ServicesHub&) = delete;
  ServicesHub& operator=(const ServicesHub&) = delete;

  // The most recently built registry that still exists. It is assigned before the first
  // service is built, so services can resolve their dependencies through it while the
  // registry is still registering; a registry that goes away with its scene stops being it.
  static ServicesHub& Container();
  static bool HasContainer() { return s_container != nullptr; }

  // Registers a service the registry owns. Fails with std::invalid_argument, keeping the first
  // entry, when the key is taken.
  template <ServiceType TServiceType>
  ServicesHub& RegisterService(std::unique_ptr<TServiceType> service) {
    IService* registered = service.get();
    return Register(ServiceKey::Of<TServiceType>(), registered, std::unique_ptr<IService>(std::move(service)));
  }

  // Registers a service that lives elsewhere (the bootstrapper, a component of the scene) and
  // outlives the registry.
  template <ServiceType TServiceType>
  ServicesHub& RegisterService(TServiceType& service) {
    return Register(ServiceKey::Of<TServiceType>(), &service, nullptr);
  }

  // The service registered under exactly TServiceType; a NullReferenceError when there is none
  // or the entry is empty.
  template <ServiceType TServiceType>
  TServiceType& Resolve() const {
    const Entry* entry = Find(ServiceKey::Of<TServiceType>());
    auto* typed = entry != nullptr ? dynamic_cast<TServiceType*>(entry->service) : nullptr;
    if (typed == nullptr) {
      throw common::NullReferenceError("There is no manager of type " + std::string(TServiceType::ServiceTypeName) +
                                       "!");
    }
    return *typed;
  }

  // The key types' names in registration order.
  std::vector<std::string_view> RegisteredTypeNames() const;

  // Runs the per-frame step of every updateable service, in registration order.
  void Update();

  // Calls Init on every registered service, in registration order. The game's own registry
  // does this once while it is built; an empty registry's owner calls it when it is filled.
  void InitServices();

 private:
  struct Entry {
    ServiceKey key;
    IService* service;
    std::unique_ptr<IService> owned;
  };

  void RegisterServices(ICoroutineRunnerService& coroutineRunner, engine::core::World& world);
  ServicesHub& Register(ServiceKey key, IService* service, std::unique_ptr<IService> owned);
  const Entry* Find(ServiceKey key) const;

  static inline ServicesHub* s_container = nullptr;

  std::vector<Entry> _services;
  std::vector<IUpdateableService*> _updateableServices;
};

}  // namespace game::infrastructure
