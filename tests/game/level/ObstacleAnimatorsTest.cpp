#include <gtest/gtest.h>

#include "common/Quat.h"
#include "engine/core/World.h"
#include "game/level/ObstacleMoveController.h"
#include "game/level/ObstacleRotationController.h"
#include "support/ExpectVec.h"

namespace {

using common::Quat;
using common::Vec3;
using game::level::ObstacleMoveController;
using game::level::ObstacleRotationController;
using game::level::RotationType;

void ExpectNear(const common::Vec3& actual, const common::Vec3& expected, float tolerance = 1e-3f) {
  coiltest::ExpectNear(actual, expected, tolerance);
}

// Quarter-second frames divide every delay and duration below exactly.
struct AnimatorFixture : ::testing::Test {
  engine::core::World world;
  engine::core::SceneObject& obstacle = world.CreateObject("Obstacle");
  engine::core::SceneObject& part = world.CreateObject("Blade", &obstacle);
  void SetUp() override { world.Clock().UseFixedStep(0.25f); }
  void Seconds(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.25f + 0.5f); ++i) world.Step();
  }
  float AngleFromStart() const { return common::Angle(part.GetTransform().LocalRotation(), Quat::Identity()); }
};

struct MoveFixture : AnimatorFixture {
  ObstacleMoveController* mover = nullptr;
  void SetUp() override {
    AnimatorFixture::SetUp();
    part.GetTransform().SetLocalPosition({9, 9, 9});
    mover = &obstacle.AddComponent<ObstacleMoveController>();
    mover->gameObjectToMove = &part;
    mover->pointsToMove = {{-2, 0, 0}, {2, 0, 0}};
    mover->startDelay = 1.0f;
    mover->moveDuration = 2.0f;
    mover->endDelay = 0.5f;
  }
};

TEST_F(MoveFixture, SitsAtTheFirstPointFromTheBuildAndRepeatsEveryFiveAndAHalfSeconds) {
  world.Step();  // the first frame builds the schedule and plays its first quarter second
  ExpectNear(part.GetTransform().LocalPosition(), {-2, 0, 0});
  Seconds(0.75f);  // 1 s: the start delay is over
  ExpectNear(part.GetTransform().LocalPosition(), {-2, 0, 0});
  Seconds(1.0f);  // 2 s: half way out
  const float halfWay = part.GetTransform().LocalPosition().x;
  EXPECT_GT(halfWay, -2.0f);
  EXPECT_LT(halfWay, 2.0f);
  Seconds(1.0f);  // 3 s: out
  ExpectNear(part.GetTransform().LocalPosition(), {2, 0, 0});
  Seconds(0.5f);  // 3.5 s: the end delay is over
  ExpectNear(part.GetTransform().LocalPosition(), {2, 0, 0});
  Seconds(2.0f);  // 5.5 s: back at the start of the next cycle
  ExpectNear(part.GetTransform().LocalPosition(), {-2, 0, 0});
  Seconds(2.0f);  // 7.5 s = 2 s into the second cycle
  EXPECT_NEAR(part.GetTransform().LocalPosition().x, halfWay, 1e-3f);
}

TEST_F(MoveFixture, DisablingKillsTheScheduleAndReenablingLeavesThePartStill) {
  Seconds(2.0f);
  mover->SetEnabled(false);
  const Vec3 stopped = part.GetTransform().LocalPosition();
  mover->SetEnabled(true);
  Seconds(3.0f);
  ExpectNear(part.GetTransform().LocalPosition(), stopped);
  EXPECT_FALSE(mover->MoveSequence().IsActive());

  mover->RefreshTween();  // an editing tool may start it again
  Seconds(0.25f);
  ExpectNear(part.GetTransform().LocalPosition(), {-2, 0, 0});
}

struct RotationFixture : AnimatorFixture {
  ObstacleRotationController* rotator = nullptr;
  void Make(RotationType type) {
    rotator = &obstacle.AddComponent<ObstacleRotationController>();
    rotator->rotationGameObject = &part;
    rotator->rotationAngle = 90.0f;
    rotator->rotationDuration = 1.0f;
    rotator->startPointDelay = 0.5f;
    rotator->endPointDelay = 0.5f;
    rotator->rotationType = type;
  }
};

TEST_F(RotationFixture, AlwaysTurnsAboutItsOwnZAndSnapsBackWhenTheNextRepetitionBegins) {
  Make(RotationType::Always);
  Seconds(0.5f);  // the start delay
  EXPECT_NEAR(AngleFromStart(), 0.0f, 0.1f);
  Seconds(0.75f);  // 1.25 s: three quarters through the turn
  const float turned = AngleFromStart();
  EXPECT_GT(turned, 30.0f);
  EXPECT_LT(turned, 90.5f);
  const Vec3 euler = part.GetTransform().LocalRotation().ToEuler();
  EXPECT_NEAR(euler.x, 0.0f, 0.1f);  // about its own z only
  EXPECT_NEAR(euler.y, 0.0f, 0.1f);
  Seconds(0.5f);  // 1.75 s: the cycle of 1.5 s restarted from the start rotation
  EXPECT_NEAR(AngleFromStart(), 0.0f, 0.1f);
  Seconds(1.0f);  // 2.75 s: the same point of the second cycle as at 1.25 s
  EXPECT_NEAR(AngleFromStart(), turned, 0.1f);
}

TEST_F(RotationFixture, IntervalTurnsWaitsAndTurnsBackTheShortestWay) {
  Make(RotationType::Interval);
  Seconds(1.25f);  // delay 0.5, then 0.75 s of the 1 s turn
  EXPECT_GT(AngleFromStart(), 30.0f);
  Seconds(0.5f);  // 1.75 s: turned, waiting
  EXPECT_NEAR(AngleFromStart(), 90.0f, 0.5f);
  EXPECT_NEAR(common::Angle(part.GetTransform().LocalRotation(), Quat::AngleAxis(90.0f, Vec3::Forward())), 0.0f, 0.5f);
  Seconds(1.25f);  // 3 s: turned back (0.5 + 1 + 0.5 + 1)
  EXPECT_NEAR(AngleFromStart(), 0.0f, 0.5f);
  Seconds(0.25f);  // waiting the start delay again
  EXPECT_NEAR(AngleFromStart(), 0.0f, 0.5f);
}

TEST_F(RotationFixture, DisabledAndReenabledItStaysStill) {
  Make(RotationType::Always);
  Seconds(1.0f);
  rotator->SetEnabled(false);
  const Quat stopped = part.GetTransform().LocalRotation();
  rotator->SetEnabled(true);
  Seconds(2.0f);
  EXPECT_NEAR(common::Angle(part.GetTransform().LocalRotation(), stopped), 0.0f, 0.01f);
}

}  // namespace
