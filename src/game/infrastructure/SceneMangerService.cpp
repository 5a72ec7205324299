/*
 * Loads scene 0 into the world this service was given, through a loader built afresh for each
 * call.
 */
#include "game/infrastructure/SceneMangerService.h"

#include "engine/assets/AssetServices.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/World.h"

namespace game::infrastructure {

void SceneMangerService::ReloadScene() {
  engine::assets::SceneLoader loader(_world.System<engine::assets::AssetServices>().Store(), _world);
  loader.LoadScene(0);
}

}  // namespace game::infrastructure
