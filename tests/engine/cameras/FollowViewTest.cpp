#include <gtest/gtest.h>

#include "engine/cameras/CameraBlender.h"
#include "engine/cameras/VirtualCamera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/IVisibilityListener.h"
#include "engine/render/MeshDrawer.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/Primitives.h"

namespace {

using common::Vec3;

class SeenFlag : public engine::core::Component, public engine::render::IVisibilityListener {
 public:
  int shown = 0;
  int hidden = 0;

 protected:
  void OnShown() override { ++shown; }
  void OnHidden() override { ++hidden; }
};

// The real camera follows the snake through a virtual camera; a box stands beside the road.
// The camera moves in the Cameras stage, before the Visibility stage of the same frame, so a
// notice never lags a frame behind the view.
TEST(FollowViewTest, NoticesFollowTheCameraInTheSameFrame) {
  engine::core::World world;
  auto& real = world.CreateObject("Main Camera");
  real.AddComponent<engine::render::Camera>();
  real.AddComponent<engine::cameras::CameraBlender>();

  auto& snake = world.CreateObject("Snake");
  auto& follow = world.CreateObject("Follow camera").AddComponent<engine::cameras::VirtualCamera>();
  follow.SetFollow(&snake);
  follow.SetFollowOffset({0, 2, -5});

  auto& box = world.CreateObject("Box");
  box.GetTransform().SetPosition({0, 0, 3});
  box.AddComponent<engine::render::MeshHolder>(engine::render::Primitives::Shared(engine::render::PrimitiveShape::Box));
  box.AddComponent<engine::render::MeshDrawer>();
  auto& seen = box.AddComponent<SeenFlag>();

  world.Step();
  EXPECT_EQ(seen.shown, 1);

  snake.GetTransform().SetPosition({0, 0, 20});  // the camera ends up at z = 15, past the box
  world.Step();
  EXPECT_EQ(real.GetTransform().Position().z, 15.0f);
  EXPECT_EQ(seen.hidden, 1);
}

}  // namespace
