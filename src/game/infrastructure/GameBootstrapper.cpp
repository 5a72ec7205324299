/*
 * Ties the component's life cycle to the game: creation publishes the scene references and builds
 * the services hub, frames update the hub, and the analytics signal leads to GameService.
 */
#include "game/infrastructure/GameBootstrapper.h"

#include "engine/analytics/AnalyticsSdk.h"
#include "engine/assets/Reflection.h"
#include "game/infrastructure/GameService.h"

namespace game::infrastructure {

void GameBootstrapper::DescribeFields(engine::assets::FieldList<GameBootstrapper>& fields) {
  fields.Field("gameSceneReferences", &GameBootstrapper::gameSceneReferences);
}

engine::routines::RoutineHandle GameBootstrapper::StartCoroutine(engine::routines::Routine routine) {
  return StartRoutine(std::move(routine));
}

void GameBootstrapper::StopCoroutine(engine::routines::RoutineHandle handle) { StopRoutine(handle); }

void GameBootstrapper::OnCreated() {
  // Must come before any level or screen is placed, because GameObjectsService finds its parents
  // through the handles published here.
  gameSceneReferences->Init();
  InitializeServices();
}

void GameBootstrapper::InitializeServices() {
  _servicesHub = std::make_unique<ServicesHub>(*this, GetWorld());
}

void GameBootstrapper::OnSwitchedOn() {
  engine::analytics::AnalyticsSdk::Initialized().Subscribe<&GameBootstrapper::OnInitialized_Handler>(this);
}

void GameBootstrapper::OnSwitchedOff() {
  // Mirrors OnSwitchedOn, so the event does not keep a pointer to a component that is switched
  // off.
  engine::analytics::AnalyticsSdk::Initialized().Unsubscribe<&GameBootstrapper::OnInitialized_Handler>(this);
}

void GameBootstrapper::OnFrame() {
  // The hub is null until InitializeServices has finished.
  if (_servicesHub) _servicesHub->Update();
}

void GameBootstrapper::OnInitialized_Handler() { StartGame(); }

void GameBootstrapper::StartGame() { ServicesHub::Container().Resolve<GameService>().StartGame(); }

}  // namespace game::infrastructure
