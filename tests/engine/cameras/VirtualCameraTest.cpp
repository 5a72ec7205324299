#include <gtest/gtest.h>

#include <cmath>

#include "engine/cameras/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/ExpectVec.h"

namespace {

using common::Vec3;
using engine::cameras::VirtualCamera;
using engine::core::SceneObject;
using engine::core::World;

using coiltest::ExpectNear;

// A target (the snake) and a camera following it from behind and above.
class VirtualCameraTest : public ::testing::Test {
 protected:
  VirtualCameraTest() : target(world.CreateObject("Snake")), camera(world.CreateObject("Follow").AddComponent<VirtualCamera>()) {
    camera.SetFollow(&target);
    camera.SetFollowOffset({0, 6, -8});
    camera.SetLookAt(&target);
  }

  World world;
  SceneObject& target;
  VirtualCamera& camera;
};

TEST_F(VirtualCameraTest, RigidFollowKeepsTheOffsetAndLooksAtTheTarget) {
  world.Step();
  ExpectNear(camera.Pose().position, {0, 6, -8});
  ExpectNear(camera.GetTransform().Forward(), common::Normalize({0, -6, 8}));

  target.GetTransform().SetPosition({3, 0, 20});
  world.Step();
  ExpectNear(camera.Pose().position, {3, 6, 12});
  ExpectNear(camera.GetTransform().Forward(), common::Normalize({0, -6, 8}));
}

TEST_F(VirtualCameraTest, DampingApproachesWithItsTimeConstant) {
  camera.SetFollowDamping(0.5f);
  world.Step();
  ExpectNear(camera.Pose().position, {0, 6, -8});  // a newly live camera starts at its goal

  target.GetTransform().SetPosition({0, 0, 10});
  for (int i = 0; i < 30; ++i) world.Step();  // 0.5 s: one time constant
  const float covered = camera.Pose().position.z + 8.0f;
  EXPECT_NEAR(covered, 10.0f * (1.0f - std::exp(-1.0f)), 1e-3f);

  for (int i = 0; i < 600; ++i) world.Step();
  ExpectNear(camera.Pose().position, {0, 6, 2}, 1e-3f);
}

// While camera and target stand still the update hands nothing over again; whatever else
// moves the camera, itself or through a parent, is still undone at the next update.
TEST_F(VirtualCameraTest, AStillCameraMovedFromOutsideIsPlacedAgain) {
  SceneObject& rig = world.CreateObject("Rig");
  camera.Object().SetParent(&rig);
  for (int i = 0; i < 3; ++i) world.Step();
  ExpectNear(camera.Pose().position, {0, 6, -8});

  camera.GetTransform().SetPosition({5, 5, 5});
  world.Step();
  ExpectNear(camera.Pose().position, {0, 6, -8});
  ExpectNear(camera.GetTransform().Forward(), common::Normalize({0, -6, 8}));

  camera.GetTransform().SetRotation(common::Quat::AngleAxis(90.0f, Vec3::Up()));
  world.Step();
  ExpectNear(camera.GetTransform().Forward(), common::Normalize({0, -6, 8}));

  rig.GetTransform().SetPositionAndRotation({0, 0, 50}, common::Quat::AngleAxis(45.0f, Vec3::Up()));
  world.Step();
  ExpectNear(camera.Pose().position, {0, 6, -8});
  ExpectNear(camera.GetTransform().Forward(), common::Normalize({0, -6, 8}));
}

TEST_F(VirtualCameraTest, AGoneTargetLeavesTheCameraWhereItIs) {
  target.GetTransform().SetPosition({1, 0, 1});
  world.Step();
  world.Destroy(target);
  world.Step();
  world.Step();
  EXPECT_EQ(camera.Follow(), nullptr);
  ExpectNear(camera.Pose().position, {1, 6, -7});
}

}  // namespace
