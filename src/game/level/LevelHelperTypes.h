#pragma once

namespace engine::assets {
class TypeRegistry;
}

namespace game::level {

// Makes the obstacle animators and small level helpers known to data files:
// "ObstacleMoveController", "ObstacleRotationController", "InteractionsEnabler",
// "TestObstacle", "AlwaysLookAtCamera" and the enum "RotationType".
void RegisterLevelHelperTypes(engine::assets::TypeRegistry& registry);

}  // namespace game::level
