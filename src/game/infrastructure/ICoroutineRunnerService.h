#pragma once

#include <string_view>

#include "engine/routines/Routine.h"
#include "game/infrastructure/IService.h"

namespace game::infrastructure {

// Runs routines that continue across frames on a component that lives as long as the game
// scene, so a routine outlives the object that started it. The first step runs inside
// StartCoroutine; later steps resume on the main thread after each wait.
//
// The runner is a component: code that keeps it across frames holds an
// engine::core::Handle<ICoroutineRunnerService>, which reads as absent once the scene is gone.
class ICoroutineRunnerService : public virtual IService {
 public:
  static constexpr std::string_view ServiceTypeName = "game::infrastructure::ICoroutineRunnerService";

  virtual engine::routines::RoutineHandle StartCoroutine(engine::routines::Routine routine) = 0;
  virtual void StopCoroutine(engine::routines::RoutineHandle handle) = 0;
};

}  // namespace game::infrastructure
