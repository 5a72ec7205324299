#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/Quat.h"
#include "engine/animation/AnimationController.h"
#include "engine/animation/AnimationControllerAsset.h"
#include "engine/assets/AssetError.h"
#include "engine/core/World.h"
#include "game/snake/view/SnakeHead.h"
#include "game/snake/view/SnakeHeadAnimationEvents.h"

namespace {

using common::Quat;
using common::Vec3;
using engine::animation::AnimationController;
using engine::animation::AnimationControllerAsset;
using game::snake::view::SnakeHead;
using game::snake::view::SnakeHeadAnimationEvents;

std::shared_ptr<const AnimationControllerAsset> LoadHeadAnimation() {
  std::vector<engine::assets::AssetError> errors;
  auto asset = AnimationControllerAsset::Load(std::string(COIL_CONTENT_DIR) + "/Animations/SnakeHead.json", errors);
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? "" : errors.front().Message());
  return asset;
}

// A head as the snake templates build it: the head object with its controller and event
// relay, a skull and a jaw below it.
struct HeadFixture : ::testing::Test {
  engine::core::World world;
  engine::core::SceneObject& head = world.CreateObject("Head");
  engine::core::SceneObject& jaw = world.CreateObject("Jaw", &head);
  engine::core::SceneObject& skull = world.CreateObject("Skull", &head);
  AnimationController* animator = nullptr;
  SnakeHeadAnimationEvents* events = nullptr;
  SnakeHead* snakeHead = nullptr;

  void SetUp() override {
    world.Clock().UseFixedStep(0.02f);
    engine::core::World::CreationBatch batch(world);
    animator = &head.AddComponent<AnimationController>();
    animator->SetController(LoadHeadAnimation());
    events = &head.AddComponent<SnakeHeadAnimationEvents>();
    snakeHead = &head.AddComponent<SnakeHead>();
    snakeHead->_animator = animator;
    snakeHead->_animationsEvents = events;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

TEST_F(HeadFixture, TurnsTowardTheTargetByRateTimesFrameTime) {
  snakeHead->Initialize(10.0f);
  snakeHead->SetLookDirection(Vec3::Right(), Vec3::Up());
  Frames(1);  // factor 10 x 0.02 = 0.2 of the way
  const Quat expected = common::Blend(Quat::Identity(), Quat::LookRotation(Vec3::Right()), 0.2f);
  EXPECT_NEAR(common::Angle(head.GetTransform().Rotation(), expected), 0.0f, 0.05f);

  world.Clock().UseFixedStep(0.1f);  // factor 1: the target is taken in one frame
  Frames(1);
  EXPECT_NEAR(common::Angle(head.GetTransform().Rotation(), Quat::LookRotation(Vec3::Right())), 0.0f, 0.05f);
}

TEST_F(HeadFixture, StaysStillBeforeInitializeAndWhileTheTargetIsUnset) {
  head.GetTransform().SetRotation(Quat::AngleAxis(30.0f, Vec3::Up()));
  snakeHead->SetLookDirection(Vec3::Right(), Vec3::Up());
  Frames(3);  // rate 0 before Initialize
  EXPECT_NEAR(common::Angle(head.GetTransform().Rotation(), Quat::AngleAxis(30.0f, Vec3::Up())), 0.0f, 0.05f);

  engine::core::World otherWorld;
  auto& other = otherWorld.CreateObject("Head");
  auto& otherHead = other.AddComponent<SnakeHead>();
  otherHead._animator = &other.AddComponent<AnimationController>();
  otherHead._animationsEvents = &other.AddComponent<SnakeHeadAnimationEvents>();
  other.GetTransform().SetRotation(Quat::AngleAxis(30.0f, Vec3::Up()));
  otherHead.Initialize(10.0f);
  otherWorld.Step();  // the all-zero target changes nothing
  EXPECT_NEAR(common::Angle(other.GetTransform().Rotation(), Quat::AngleAxis(30.0f, Vec3::Up())), 0.0f, 0.05f);
}

TEST_F(HeadFixture, MouthCommandsDriveTheBoolAndTheJaw) {
  snakeHead->Initialize(10.0f);
  snakeHead->OpenMouth();
  snakeHead->OpenMouth();
  EXPECT_TRUE(animator->GetBool(SnakeHead::SHOULD_OPEN_MOUTH));
  Frames(10);  // opened, now chewing
  EXPECT_GT(jaw.GetTransform().LocalRotation().ToEuler().x, 5.0f);
  snakeHead->CloseMouth();
  EXPECT_FALSE(animator->GetBool(SnakeHead::SHOULD_OPEN_MOUTH));
  Frames(30);
  EXPECT_EQ(animator->CurrentStateName(), "Closed");
  EXPECT_NEAR(common::Angle(jaw.GetTransform().LocalRotation(), Quat::Identity()), 0.0f, 0.5f);
}

TEST_F(HeadFixture, TheBiteEventRestoresThePlaybackSpeedAndFailPlaysTheFailClip) {
  animator->SetSpeed(1.0f);
  snakeHead->Initialize(10.0f);
  int bites = 0;
  auto counter = common::Event<>::Handler::FromCallable([&] { ++bites; });
  events->OnBiteCompleted.Subscribe(counter);

  animator->SetSpeed(2.5f);  // a swallow speeds the chewing up
  snakeHead->OpenMouth();
  Frames(40);
  EXPECT_GE(bites, 1);
  EXPECT_FLOAT_EQ(animator->Speed(), 1.0f);

  snakeHead->StartFail();
  Frames(1);
  EXPECT_EQ(animator->CurrentStateName(), "Fail");
}

}  // namespace

TEST_F(HeadFixture, TurnsExactlyAsSettingTheBlendEveryFrameWouldAndLeavesAHeadAtItsTargetUnmarked) {
  // The head under a snake object, and beside it a plain mirror under a twin parent, turned by
  // the blend every frame with the same target and share: their rotations must stay the same
  // bit for bit through a reached target, a turned parent, a turn from outside, a new target
  // and a new frame time.
  engine::core::SceneObject& snake = world.CreateObject("Snake");
  engine::core::SceneObject& twin = world.CreateObject("Twin");
  engine::core::SceneObject& mirror = world.CreateObject("Mirror", &twin);
  head.SetParent(&snake, false);
  snakeHead->Initialize(10.0f);
  Quat target = Quat::LookRotation(Vec3{1, 0, 1}, Vec3::Up());
  snakeHead->SetLookDirection(Vec3{1, 0, 1}, Vec3::Up());
  float step = 0.02f;
  int framesUnmarked = 0;
  for (int frame = 0; frame < 600; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    if (frame == 150) {
      for (engine::core::SceneObject* parent : {&snake, &twin})
        parent->GetTransform().SetRotation(Quat::AngleAxis(25.0f, Vec3::Up()));
    }
    if (frame == 250) {
      for (engine::core::SceneObject* turned : {&head, &mirror})
        turned->GetTransform().SetLocalRotation(Quat::AngleAxis(-40.0f, Vec3::Right()));
    }
    if (frame == 350) {
      target = Quat::LookRotation(Vec3{-1, 0.2f, 1}, Vec3::Up());
      snakeHead->SetLookDirection(Vec3{-1, 0.2f, 1}, Vec3::Up());
    }
    if (frame == 450) {
      step = 0.05f;
      world.Clock().UseFixedStep(step);
    }
    if (frame >= 500) snakeHead->SetLookDirection(Vec3{-1, 0.2f, 1}, Vec3::Up());  // the same again
    const unsigned versionBefore = head.GetTransform().Version();
    Frames(1);
    if (head.GetTransform().Version() == versionBefore) ++framesUnmarked;
    engine::core::Transform& mirrored = mirror.GetTransform();
    mirrored.SetRotation(common::Blend(mirrored.Rotation(), target, 10.0f * step));
    const Quat local = head.GetTransform().LocalRotation();
    const Quat expected = mirrored.LocalRotation();
    ASSERT_EQ(std::memcmp(&local, &expected, sizeof local), 0);
  }
  // The head reaches its target after every change, and from then on is left as it is.
  EXPECT_GT(framesUnmarked, 100);
}
