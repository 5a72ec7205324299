#include <gtest/gtest.h>

#include <cmath>

#include "common/LayerType.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/presentation/SafeCamera.h"

namespace {

using common::Quat;
using common::Vec3;
using game::presentation::SafeCamera;

// A road block 10 wide and 40 long with its top at height 0, and a wall block standing on it.
struct RoadWorld : ::testing::Test {
  engine::core::World world;
  engine::physics::PhysicsWorld& physics = world.System<engine::physics::PhysicsWorld>();
  SafeCamera camera;
  static constexpr float kWater = -8.0f;

  RoadWorld() {
    Block("Road", {0, -0.5f, 20}, {10, 1, 40});
    Block("Wall", {0, 2, 10}, {10, 4, 1});
  }
  void Block(const char* name, const Vec3& centre, const Vec3& size) {
    auto& block = world.CreateObject(name);
    block.SetLayer(static_cast<int>(common::LayerType::Ground));
    block.GetTransform().SetPosition(centre);
    block.AddComponent<engine::physics::BoxCollider>(size);
  }
  SafeCamera::Pose Look(const Vec3& from, const Vec3& head) {
    const SafeCamera::Pose game{from, Quat::LookRotation(Normalize(head - from))};
    return camera.Update(game, head, kWater, &physics);
  }
};

TEST_F(RoadWorld, OnTheRoadTheGamesPoseIsKept) {
  const Vec3 from{0, 9, -6};
  const SafeCamera::Pose pose = Look(from, {0, 0.5f, 5});
  EXPECT_EQ(pose.position, from);
  EXPECT_FALSE(camera.Falling());
  ASSERT_TRUE(camera.LastRoadHeight());
  EXPECT_NEAR(*camera.LastRoadHeight(), 0.0f, 1e-4f);
}

TEST_F(RoadWorld, ACameraThatWouldEnterTheWallStopsInFrontOfIt) {
  // The snake has passed the wall; the game's camera behind it would stand inside it.
  const SafeCamera::Pose pose = Look({0, 2, 10}, {0, 0.5f, 14});
  EXPECT_GT(pose.position.z, 10.5f) << "in front of the wall's face, on the snake's side";
  EXPECT_LT(pose.position.z, 14.0f);
}

TEST_F(RoadWorld, DuringAFallTheCameraStaysAboveTheLastRoadAndKeepsTheHorizon) {
  Look({0, 9, 28}, {0, 0.5f, 39});  // on the road near its end
  // Off the end: the head drops, the game's camera follows it down below the road.
  for (float drop : {1.0f, 3.0f, 6.0f, 12.0f}) {
    SCOPED_TRACE(drop);
    const Vec3 head{0, 0.5f - drop, 43};
    const SafeCamera::Pose pose = Look({0, 9 - drop, 32}, head);
    EXPECT_GE(pose.position.y, SafeCamera::kFallHeight - 1e-4f) << "a safe height above the road";
    EXPECT_GT(pose.position.y, kWater + SafeCamera::kWaterClearance);
    if (drop <= 1.0f) continue;  // a step down, not yet a fall
    EXPECT_TRUE(camera.Falling());
    const Vec3 forward = pose.rotation * Vec3::Forward();
    EXPECT_GE(forward.y, -std::sin(SafeCamera::kFallPitchLimit * 3.14159f / 180.0f) - 1e-3f)
        << "it looks down no more steeply than the limit";
    EXPECT_LT(forward.y, 0.0f) << "and it looks down toward the snake";
  }
  camera.Reset();
  EXPECT_FALSE(camera.Falling());
}

TEST_F(RoadWorld, TheCameraNeverGoesBelowTheWater) {
  SafeCamera fresh;
  const SafeCamera::Pose pose = fresh.Update({{0, -20, 0}, Quat::Identity()}, std::nullopt, kWater, nullptr);
  EXPECT_FLOAT_EQ(pose.position.y, kWater + SafeCamera::kWaterClearance);
}

}  // namespace
