/*
 * Ties the names used in data files to the level's helper components and to the values of
 * RotationType.
 */
#include "game/level/LevelHelperTypes.h"

#include "engine/assets/Reflection.h"
#include "game/level/AlwaysLookAtCamera.h"
#include "game/level/InteractionsEnabler.h"
#include "game/level/ObstacleMoveController.h"
#include "game/level/ObstacleRotationController.h"
#include "game/level/TestObstacle.h"

namespace game::level {

void RegisterLevelHelperTypes(engine::assets::TypeRegistry& registry) {
  // The pairs are written out by hand, so a new RotationType value needs its own pair here before
  // data can name it. The strings are separate from the C++ names: renaming a value in code leaves
  // existing data readable.
  registry.AddEnum<RotationType>("RotationType", {{"None", RotationType::None},
                                                  {"Always", RotationType::Always},
                                                  {"Interval", RotationType::Interval}});
  registry.AddComponent<ObstacleMoveController>("ObstacleMoveController");
  registry.AddComponent<ObstacleRotationController>("ObstacleRotationController");
  registry.AddComponent<InteractionsEnabler>("InteractionsEnabler");
  registry.AddComponent<TestObstacle>("TestObstacle");
  registry.AddComponent<AlwaysLookAtCamera>("AlwaysLookAtCamera");
}

}  // namespace game::level
