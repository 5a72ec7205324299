#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/Vec3.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/paths/PathTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "game/configs/MovementConfig.h"
#include "game/snake/movement/MovementTypes.h"
#include "support/ExpectVec.h"

namespace movementtest {

using coiltest::ExpectNear;

// Round numbers: a step of 0.1 s moves 0.5 forward; the head keeps 0.5 above the ground.
inline game::configs::MovementConfig TestMovementConfig() {
  game::configs::MovementConfig::Values values;
  values.roadWidth = 4.0f;
  values.raycastHeightOffset = 1.0f;
  values.groundDistance = 0.5f;
  values.gravityAcceleration = 10.0f;
  values.forwardSpeed = 5.0f;
  return game::configs::MovementConfig(values);
}

// Gives the world the asset services a level has (rides copy objects through them), with
// the content of the fixtures folder.
inline std::shared_ptr<engine::assets::ResourceStore> ProvideAssetServices(engine::core::World& world) {
  auto registry = std::make_shared<engine::assets::TypeRegistry>();
  engine::assets::RegisterEngineTypes(*registry);
  engine::paths::RegisterPathTypes(*registry);
  engine::physics::RegisterPhysicsTypes(*registry);
  game::snake::movement::RegisterMovementTypes(*registry);
  auto store = engine::assets::ResourceStore::Create(registry, std::string(COIL_TEST_SOURCE_DIR) + "/fixtures");
  world.System<engine::assets::AssetServices>().SetStore(store);
  return store;
}

}  // namespace movementtest
