#pragma once

#include <utility>

#include "engine/core/Component.h"
#include "game/infrastructure/ICoroutineRunnerService.h"

namespace coiltest {

// Runs routines on its own component, as the game's bootstrapper does, for tests that build
// a snake without the whole game scene.
class TestRoutineRunner : public engine::core::Component, public game::infrastructure::ICoroutineRunnerService {
 public:
  void Init() override {}
  engine::routines::RoutineHandle StartCoroutine(engine::routines::Routine routine) override {
    return StartRoutine(std::move(routine));
  }
  void StopCoroutine(engine::routines::RoutineHandle handle) override { StopRoutine(handle); }
};

}  // namespace coiltest
