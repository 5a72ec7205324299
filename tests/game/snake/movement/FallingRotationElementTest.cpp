#include <gtest/gtest.h>

#include <memory>

#include "MovementTestSupport.h"
#include "engine/core/World.h"
#include "common/Quat.h"
#include "game/snake/movement/FallingRotationElement.h"
#include "game/snake/movement/RotationMovement.h"

namespace {

using common::Quat;
using common::Vec3;
using engine::core::SceneObject;
using game::snake::movement::FallingRotationElement;
using game::snake::movement::RotationMovement;

constexpr float kStep = 0.125f;

void ExpectSameRotation(const Quat& actual, const Quat& expected) {
  EXPECT_LT(common::Angle(actual, expected), 0.01f) << "angle between the rotations";
}

// A post turned 30 degrees about up that tips towards +z: the from-to rotation of its up axis
// onto the end-value's forward axis is a quarter turn about x.
struct FallingRotationElementTest : ::testing::Test {
  engine::core::World world;
  SceneObject& post = world.CreateObject("Post");
  SceneObject& mainPoint = world.CreateObject("MainPoint", &post);
  SceneObject& exitPoint = world.CreateObject("ExitPoint");
  SceneObject& endValue = world.CreateObject("EndValue");
  const Quat start = Quat::AngleAxis(30.0f, Vec3::Up());
  FallingRotationElement* element = nullptr;

  void SetUp() override {
    movementtest::ProvideAssetServices(world);
    world.Clock().UseFixedStep(kStep);
    post.GetTransform().SetRotation(start);
    mainPoint.GetTransform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    exitPoint.GetTransform().SetPosition({0.0f, 0.0f, 30.0f});
    endValue.GetTransform().SetRotation(Quat::Identity());  // forward (0, 0, 1)
    element = &post.AddComponent<FallingRotationElement>(mainPoint, exitPoint, 1.0f, 2.0f, 90.0f, 2.0f, endValue);
  }

  std::shared_ptr<RotationMovement> Ask(const Vec3& head) {
    auto ride = std::dynamic_pointer_cast<RotationMovement>(element->GetMovement(head));
    game::configs::MovementConfig::Values values;
    values.forwardSpeed = 1.6f;
    ride->SetConfig(game::configs::MovementConfig(values));
    return ride;
  }

  // One frame: the ride steps the head, then the world runs the element's frame.
  static void Frame(engine::core::World& world, RotationMovement& ride, Vec3& head) {
    ride.SetPosition(head);
    Vec3 movement;
    ride.GetMovementVector(kStep, Vec3::Zero(), movement);
    head += movement;
    world.Step();
  }
};

TEST_F(FallingRotationElementTest, TipsByTheRideProgressAndEndsOnTheFromToRotationItself) {
  world.Step();
  ExpectSameRotation(post.GetTransform().Rotation(), start);  // not asked yet: stands still
  EXPECT_FALSE(element->IsTipping());

  const Vec3 entry = mainPoint.GetTransform().Position() + mainPoint.GetTransform().Up();
  Vec3 head = entry + Vec3{0.0f, 0.0f, -0.6f};
  auto ride = Ask(head);
  const Quat target = Quat::FromToRotation(Vec3::Up(), Vec3::Forward());
  ExpectSameRotation(element->TargetRotation(), target);

  Frame(world, *ride, head);  // the entry phase: Progress 0, still upright
  ExpectSameRotation(post.GetTransform().Rotation(), start);

  while (ride->Progress() < 0.5f) Frame(world, *ride, head);
  EXPECT_FLOAT_EQ(ride->Progress(), 0.5f);
  ExpectSameRotation(post.GetTransform().Rotation(), common::Blend(start, target, 0.5f));

  for (int i = 0; i < 30; ++i) Frame(world, *ride, head);
  ASSERT_GT(ride->Progress(), 1.0f);
  // An absolute rotation: the post's own yaw does not survive the tipping.
  ExpectSameRotation(post.GetTransform().Rotation(), target);
  EXPECT_GT(common::Angle(post.GetTransform().Rotation(), target * start), 1.0f);
}

TEST_F(FallingRotationElementTest, TheRideAxisIsCarriedByTheTippingElement) {
  Vec3 head = mainPoint.GetTransform().Position() + Vec3{0.0f, 1.0f, 0.0f};
  auto ride = Ask(head);
  SceneObject& axis = *ride->AxisObject();
  EXPECT_EQ(axis.Parent(), &post);

  for (int i = 0; i < 6; ++i) Frame(world, *ride, head);
  ASSERT_GT(ride->Progress(), 0.0f);
  // The post has tipped forward, so the axis copy above it has come down and forward.
  const Vec3 axisLocal = post.GetTransform().InverseTransformPoint(axis.GetTransform().Position());
  EXPECT_LT(axis.GetTransform().Position().y, 1.0f);
  EXPECT_NEAR(axisLocal.y, 1.0f, 1e-4f);
}

TEST_F(FallingRotationElementTest, SecondRequestRestartsTheTippingFromTheCurrentRotation) {
  Vec3 head = mainPoint.GetTransform().Position() + Vec3{0.0f, 1.0f, 0.0f};
  auto first = Ask(head);
  for (int i = 0; i < 5; ++i) Frame(world, *first, head);
  const Quat halfway = post.GetTransform().Rotation();
  ASSERT_GT(common::Angle(halfway, start), 1.0f);

  Vec3 otherHead = head;
  auto second = Ask(otherHead);
  world.Step();  // the new ride has not advanced: the post holds where it was
  ExpectSameRotation(post.GetTransform().Rotation(), halfway);
  EXPECT_NE(first->AxisObject(), second->AxisObject());
}

// The element follows the last ride it handed out, so it holds that ride too: once the snake
// lets go of it, the next request restarts that same ride instead of making another.
TEST_F(FallingRotationElementTest, ARideOnlyTheElementStillFollowsIsHandedOutAgainFromItsStart) {
  Vec3 head = mainPoint.GetTransform().Position() + Vec3{0.0f, 1.0f, 0.0f};
  auto first = Ask(head);
  for (int i = 0; i < 5; ++i) Frame(world, *first, head);
  ASSERT_GT(first->Progress(), 0.0f);
  const RotationMovement* firstRide = first.get();
  const Quat halfway = post.GetTransform().Rotation();
  first.reset();

  auto again = Ask(head);
  EXPECT_EQ(again.get(), firstRide);
  EXPECT_EQ(again->Progress(), 0.0f);
  world.Step();
  ExpectSameRotation(post.GetTransform().Rotation(), halfway);
}

}  // namespace
