/*
 * Binds the names that data files use to C++ classes, so a loader given the registry can create
 * them; the strings must match the data, whatever the classes are called.
 */
#include "game/infrastructure/InfrastructureTypes.h"

#include "engine/assets/Reflection.h"
#include "game/infrastructure/GameBootstrapper.h"
#include "game/infrastructure/GameConfig.h"
#include "game/infrastructure/GameSceneReferences.h"
#include "game/infrastructure/ScreensConfig.h"

namespace game::infrastructure {

void RegisterInfrastructureTypes(engine::assets::TypeRegistry& registry) {
  registry.AddComponent<GameBootstrapper>("GameBootstrapper");
  registry.AddComponent<GameSceneReferences>("GameSceneReferences");
  // Records are registered apart from components because these two are plain classes without a
  // component base.
  registry.AddRecord<GameConfig>("GameConfig");
  registry.AddRecord<ScreensConfig>("ScreensConfig");
}

}  // namespace game::infrastructure
