#include "game/infrastructure/ServicesHub.h"

namespace game::infrastructure {

ServicesHub::ServicesHub() { s_container = this; }

ServicesHub::~ServicesHub() {
  if (s_container == this) s_container = nullptr;
  // Later services were built from earlier ones, so they go first.
  _updateableServices.clear();
  while (!_services.empty()) _services.pop_back();
}

ServicesHub& ServicesHub::Container() {
  if (s_container == nullptr) {
    throw common::NullReferenceError("There is no services hub: the game scene has not been started");
  }
  return *s_container;
}

ServicesHub& ServicesHub::Register(ServiceKey key, IService* service, std::unique_ptr<IService> owned) {
  if (Find(key) != nullptr) {
    throw std::invalid_argument("Service typeof(" + std::string(key.Name()) + ") has been registered");
  }
  _services.push_back(Entry{key, service, std::move(owned)});
  if (auto* updateable = dynamic_cast<IUpdateableService*>(service)) _updateableServices.push_back(updateable);
  return *this;
}

const ServicesHub::Entry* ServicesHub::Find(ServiceKey key) const {
  for (const Entry& entry : _services)
    if (entry.key == key) return &entry;
  return nullptr;
}

void ServicesHub::Update() {
  // A step may register more services; the length is read again before each one.
  for (std::size_t i = 0; i < _updateableServices.size(); ++i) _updateableServices[i]->Update();
}

void ServicesHub::InitServices() {
  for (std::size_t i = 0; i < _services.size(); ++i)
    if (IService* service = _services[i].service) service->Init();
}

}  // namespace game::infrastructure
