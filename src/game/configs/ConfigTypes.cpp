/*
 * Adds the ads, movement and snake records to the registry the caller passes in, each under its
 * class name as a string.
 */
#include "game/configs/ConfigTypes.h"

#include "engine/assets/Reflection.h"
#include "game/configs/AdsConfig.h"
#include "game/configs/MovementConfig.h"
#include "game/configs/SnakeConfig.h"

namespace game::configs {

void RegisterConfigTypes(engine::assets::TypeRegistry& registry) {
  registry.AddRecord<AdsConfig>("AdsConfig");
  registry.AddRecord<MovementConfig>("MovementConfig");
  registry.AddRecord<SnakeConfig>("SnakeConfig");
}

}  // namespace game::configs
