#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Quat.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"
#include "game/level/AlwaysLookAtCamera.h"
#include "game/level/InteractionsEnabler.h"
#include "game/level/TestObstacle.h"

namespace {

using common::Quat;
using common::Vec3;

struct HelperFixture : ::testing::Test {
  engine::core::World world;
  engine::core::SceneObject& cameraObject = world.CreateObject("MainCamera");
  engine::render::Camera& camera = cameraObject.AddComponent<engine::render::Camera>();
  void SetUp() override { world.Clock().UseFixedStep(0.25f); }

  // A press that strokes from (0, 4, 5) down to (0, 0, 5) and back every two seconds.
  game::level::TestObstacle& MakeTestObstacle(engine::core::SceneObject& rectOrigin) {
    engine::core::SceneObject& up = world.CreateObject("Up");
    engine::core::SceneObject& down = world.CreateObject("Down");
    up.GetTransform().SetPosition({0, 4, 5});
    down.GetTransform().SetPosition({0, 0, 5});
    auto& obstacle = world.CreateObject("Press").AddComponent<game::level::TestObstacle>();
    obstacle._time = 2.0f;
    obstacle._upPoint = &up;
    obstacle._downPoint = &down;
    obstacle._rectOrigin = &rectOrigin;
    return obstacle;
  }
};

TEST_F(HelperFixture, AColliderIsSwitchedOffWhenItsObjectLeavesEveryCamerasView) {
  engine::core::SceneObject& saw = world.CreateObject("Saw");
  saw.GetTransform().SetPosition({0, 0, 10});  // the camera looks down +z from the origin
  saw.AddComponent<engine::render::MeshHolder>(engine::render::Primitives::Box());
  saw.AddComponent<engine::render::MeshDrawer>();
  auto& collider = saw.AddComponent<engine::physics::BoxCollider>();
  collider.SetEnabled(false);  // as authored until the first notice
  saw.AddComponent<game::level::InteractionsEnabler>()._collider = &collider;

  world.Step();
  EXPECT_TRUE(collider.Enabled());
  saw.GetTransform().SetPosition({0, 0, -10});  // behind the camera
  world.Step();
  EXPECT_FALSE(collider.Enabled());
  saw.GetTransform().SetPosition({0, 0, 10});
  world.Step();
  EXPECT_TRUE(collider.Enabled());
}

TEST_F(HelperFixture, ABillboardFacesTheWayTheMainCameraFaces) {
  cameraObject.GetTransform().SetRotation(Quat::AngleAxis(30.0f, Vec3::Up()) * Quat::AngleAxis(20.0f, Vec3::Right()));
  engine::core::SceneObject& sign = world.CreateObject("Sign");
  sign.AddComponent<game::level::AlwaysLookAtCamera>();
  world.Step();
  const Vec3 expected = cameraObject.GetTransform().Forward();
  const Vec3 actual = sign.GetTransform().Forward();
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
  EXPECT_NEAR(common::Dot(sign.GetTransform().Right(), Vec3::Up()), 0.0f, 1e-4f);  // kept level
}

TEST_F(HelperFixture, TheTestObstacleReportsItsGroundRectangleAtTheBottomOfEveryStroke) {
  engine::core::SceneObject& corner = world.CreateObject("Corner");
  corner.GetTransform().SetPosition({-1, 0, 4.5f});
  auto& obstacle = MakeTestObstacle(corner);
  engine::core::SceneObject& press = obstacle.Object();
  std::vector<game::level::GroundRect> reports;
  std::vector<float> heights;
  obstacle.OnWork.Subscribe(common::Event<const game::level::GroundRect&>::Handler::FromCallable(
      [&](const game::level::GroundRect& r) {
        reports.push_back(r);
        heights.push_back(press.GetTransform().Position().y);
      }));

  world.Step();
  EXPECT_LT(press.GetTransform().Position().y, 4.0f);  // started at the top, going down
  for (int i = 0; i < 16; ++i) world.Step();           // 4.25 s: two full cycles
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_FLOAT_EQ(reports[0].x, -1.0f);
  EXPECT_FLOAT_EQ(reports[0].y, 4.5f);
  EXPECT_FLOAT_EQ(reports[0].width, 2.0f);
  EXPECT_FLOAT_EQ(reports[0].height, 0.1f);
  EXPECT_NEAR(heights[0], 0.0f, 1e-4f);
}

// The stroke's sequence calls back into the component at the bottom of every stroke; with the
// component destroyed and its object left in place, an unlinked sequence went on calling into
// freed memory (AddressSanitizer reports the use after free).
TEST_F(HelperFixture, ATestObstacleDestroyedWhileItsObjectStaysStopsItsStrokes) {
  auto& obstacle = MakeTestObstacle(world.CreateObject("Corner"));
  engine::core::SceneObject& press = obstacle.Object();
  world.Step();
  world.Destroy(obstacle);
  for (int i = 0; i < 16; ++i) world.Step();  // two strokes' worth
  const float stoppedAt = press.GetTransform().Position().y;
  world.Step();
  EXPECT_EQ(press.GetTransform().Position().y, stoppedAt);
}

}  // namespace
