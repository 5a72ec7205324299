/*
 * Builds the game's services, keeps them in registration order and drives their Init and per-frame
 * steps. Construction first publishes the registry, then registers everything, then initialises,
 * so constructors can resolve earlier services but must not count on those having been
 * initialised. Both kinds of RegisterService end in Register, which fills the service list and,
 * for objects that can be stepped, a second list of plain pointers into the same objects.
 */
#include "game/infrastructure/ServicesHub.h"

#include "engine/assets/AssetServices.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "game/infrastructure/EnginePointerSource.h"
#include "game/infrastructure/GameObjectsService.h"
#include "game/infrastructure/GameService.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/infrastructure/InputService.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/infrastructure/ResourcesService.h"
#include "game/infrastructure/SceneMangerService.h"
#include "game/infrastructure/ScreenService.h"

namespace game::infrastructure {

ServicesHub::ServicesHub() { s_container = this; }

// Delegating to the empty registry makes this a constructed object before any service is
// built, so a failing service still runs the destructor and the Container never dangles.
ServicesHub::ServicesHub(ICoroutineRunnerService& coroutineRunner, engine::core::World& world) : ServicesHub() {
  RegisterServices(coroutineRunner, world);
  InitServices();
}

void ServicesHub::RegisterServices(ICoroutineRunnerService& coroutineRunner, engine::core::World& world) {
  s_container = this;
  RegisterService<ICoroutineRunnerService>(coroutineRunner);
  RegisterService<ResourcesService>(
      std::make_unique<ResourcesService>(world.System<engine::assets::AssetServices>().Store()));
  RegisterService<InputService>(std::make_unique<InputService>(
      std::make_unique<EnginePointerSource>(world.System<engine::input::InputSystem>())));
  // Resolve throws when the key is not registered yet, so this line has to stay below the
  // ResourcesService one; the same holds for the dependencies resolved further down.
  RegisterService<GameObjectsService>(std::make_unique<GameObjectsService>(Container().Resolve<ResourcesService>()));
  RegisterService<SceneMangerService>(std::make_unique<SceneMangerService>(world));
  RegisterService<LevelsMangerService>(std::make_unique<LevelsMangerService>(
      Container().Resolve<GameObjectsService>(), Container().Resolve<ResourcesService>()));
  RegisterService<ScreenService>(std::make_unique<ScreenService>(Container().Resolve<GameObjectsService>()));
  RegisterService<GameService>(std::make_unique<GameService>(Container().Resolve<InputService>(),
                                                             Container().Resolve<LevelsMangerService>(),
                                                             Container().Resolve<ScreenService>()));
}

std::vector<std::string_view> ServicesHub::RegisteredTypeNames() const {
  std::vector<std::string_view> names;
  for (const Entry& entry : _services) names.push_back(entry.key.Name());
  return names;
}

ServicesHub::~ServicesHub() {
  // A newer registry may have become the Container meanwhile, and destroying this one must leave
  // that in place.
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

// The key is checked before anything is stored, so a duplicate leaves both lists as they were, and
// a rejected owned service is destroyed with the argument.
ServicesHub& ServicesHub::Register(ServiceKey key, IService* service, std::unique_ptr<IService> owned) {
  if (Find(key) != nullptr) {
    throw std::invalid_argument("Service typeof(" + std::string(key.Name()) + ") has been registered");
  }
  _services.push_back(Entry{key, service, std::move(owned)});
  // The object's real class decides this, not its key. A null service yields null here, so it
  // takes an entry but is never stepped.
  if (auto* updateable = dynamic_cast<IUpdateableService*>(service)) _updateableServices.push_back(updateable);
  return *this;
}

// The result points into the vector and is invalid once another registration makes it grow, so use
// it at once.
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
  // Indexing with a fresh size keeps the loop valid if an Init registers more services, which are
  // then initialised too. Entries without a service are skipped.
  for (std::size_t i = 0; i < _services.size(); ++i)
    if (IService* service = _services[i].service) service->Init();
}

}  // namespace game::infrastructure
