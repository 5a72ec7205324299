#pragma once

#include <memory>
#include <string_view>

#include "engine/assets/FieldList.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/infrastructure/GameSceneReferences.h"
#include "game/infrastructure/ICoroutineRunnerService.h"
#include "game/infrastructure/ServicesHub.h"

namespace game::infrastructure {

// The game scene's starting point. On creation it publishes the scene references and builds
// the service registry (every service exists and is initialised before anything else of the
// bootstrapper runs); every frame it runs the registry's step; the first level starts only
// when the analytics SDK reports that it has initialised.
//
// It is also the game's routine runner: routines started through it live on this component,
// as long as the scene, whoever started them. Place it first in the scene so that its
// per-frame step (the steering input) runs before the snakes' steps.
class GameBootstrapper : public engine::core::Component, public ICoroutineRunnerService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::GameBootstrapper";

  static void DescribeFields(engine::assets::FieldList<GameBootstrapper>& fields);

  void Init() override {}
  engine::routines::RoutineHandle StartCoroutine(engine::routines::Routine routine) override;
  void StopCoroutine(engine::routines::RoutineHandle handle) override;

  // The registry built on creation; null when building it failed.
  ServicesHub* Services() const { return _servicesHub.get(); }

 protected:
  void OnCreated() override;
  void OnSwitchedOn() override;
  void OnSwitchedOff() override;
  void OnFrame() override;

 private:
  void InitializeServices();
  void StartGame();
  void OnInitialized_Handler();

  engine::core::Handle<GameSceneReferences> gameSceneReferences;
  std::unique_ptr<ServicesHub> _servicesHub;
};

}  // namespace game::infrastructure
