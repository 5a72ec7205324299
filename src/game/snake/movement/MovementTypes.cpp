/*
 * Registers the movement components under the names that data files use for them.
 */
#include "game/snake/movement/MovementTypes.h"

#include "engine/assets/Reflection.h"
#include "game/snake/movement/FallingRotationElement.h"
#include "game/snake/movement/PathCreatorHandler.h"
#include "game/snake/movement/RotationElement.h"

namespace game::snake::movement {

void RegisterMovementTypes(engine::assets::TypeRegistry& registry) {
  // The string is the lookup key, so renaming it breaks data that uses the old name.
  registry.AddComponent<RotationElement>("RotationElement");
  registry.AddComponent<FallingRotationElement>("FallingRotationElement");
  registry.AddComponent<PathCreatorHandler>("PathCreatorHandler");
}

}  // namespace game::snake::movement
