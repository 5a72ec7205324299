/*
 * Extends the last frame's JSON with the current level index and screen name, as far as the game's
 * services can supply them.
 */
#include "app/web/WebStateReport.h"

#include "app/sim/SimRunner.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/infrastructure/LevelsMangerService.h"
#include "game/infrastructure/ScreenService.h"

namespace app::web {

nlohmann::json WebStateReport::Describe(app::sim::SimRunner& runner) {
  nlohmann::json state = runner.LastFrame().ToJson();
  // Null first, so both keys are present whichever way the function returns.
  state["levelIndex"] = nullptr;
  state["screen"] = nullptr;
  const auto* bootstrapper = runner.World().FindComponent<game::infrastructure::GameBootstrapper>();
  if (bootstrapper == nullptr || bootstrapper->Services() == nullptr) return state;
  try {
    const auto& services = *bootstrapper->Services();
    // An exception here leaves both keys null; one from the screen lookup below keeps the level
    // index already written.
    state["levelIndex"] = services.Resolve<game::infrastructure::LevelsMangerService>().CurrentLevelIndex();
    if (const auto* screen = services.Resolve<game::infrastructure::ScreenService>().CurrentScreen().Get())
      state["screen"] = screen->Object().Name();
  } catch (const std::exception&) {
    // A scene without these services reports no level and no screen.
  }
  return state;
}

}  // namespace app::web
