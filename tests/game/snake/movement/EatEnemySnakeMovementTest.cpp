/*
 * Checks a chase that moves a head towards a target in flat steps of swallow speed times time,
 * aimed from a point a little behind the head. The position is set before the movement is asked
 * for, because the aim starts there. Once the target is no longer ahead of that point along z,
 * completion is signalled and the last direction is repeated, or zero is returned if no step came
 * before.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "MovementTestSupport.h"
#include "game/snake/movement/EatEnemySnakeMovement.h"

namespace {

using common::Vec3;
using game::snake::movement::EatEnemySnakeMovement;
using movementtest::ExpectNear;

constexpr float kStep = 0.1f;
constexpr float kSwallowSpeed = 4.0f;  // a step of kStep reaches 0.4

game::configs::MovementConfig SwallowConfig() {
  game::configs::MovementConfig::Values values;
  values.forwardSpeed = 5.0f;
  values.swallowSpeed = kSwallowSpeed;
  return game::configs::MovementConfig(values);
}

struct EatEnemySnakeMovementTest : ::testing::Test {
  EatEnemySnakeMovement bite;
  int completions = 0;

  void SetUp() override {
    bite.SetConfig(SwallowConfig());
    bite.OnComplete.Subscribe(common::Event<>::Handler::FromCallable([this] { ++completions; }));
  }

  // Prefills the result with 99, so a call that leaves it unwritten fails the comparison.
  Vec3 Step(const Vec3& head, const Vec3& input = Vec3::Zero()) {
    bite.SetPosition(head);
    Vec3 movement{99.0f, 99.0f, 99.0f};
    bite.GetMovementVector(kStep, input, movement);
    return movement;
  }
};

TEST_F(EatEnemySnakeMovementTest, ChasesTheTargetFlatAtSwallowSpeedFromBehindTheHead) {
  struct Case {
    const char* what;
    Vec3 head;
    Vec3 target;
    Vec3 expected;
  };
  // The chase measures from 0.2 behind the head along z and aims as seen from above: a
  // target higher or lower than the head neither lifts nor slows it.
  const float inv = 1.0f / std::sqrt(2.0f);
  // In the diagonal case the mouth is at (0, 0.5, -0.2), so the offset is (2, 0, 2) and the 0.4
  // splits evenly over x and z.
  const Case cases[] = {
      {"straight ahead", {0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 3.0f}, {0.0f, 0.0f, 0.4f}},
      {"ahead and to the right", {0.0f, 0.5f, 0.0f}, {2.0f, 0.5f, 1.8f}, {0.4f * inv, 0.0f, 0.4f * inv}},
      {"just 0.1 ahead of the head, still ahead of the mouth", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.1f}, {0.0f, 0.0f, 0.4f}},
      {"above the head", {0.0f, 0.0f, 0.0f}, {0.0f, 3.0f, 3.8f}, {0.0f, 0.0f, 0.4f}},
      {"a hair ahead of the mouth", {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -0.2f + 1e-6f}, {0.0f, 0.0f, 0.4f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EatEnemySnakeMovement fresh;
    fresh.SetConfig(SwallowConfig());
    fresh.SetTargetPosition(c.target);
    fresh.SetPosition(c.head);
    Vec3 movement;
    // The input is non-zero, yet no expected vector shows it: steering must not bend the chase.
    fresh.GetMovementVector(kStep, {1.0f, 1.0f, 1.0f}, movement);
    ExpectNear(movement, c.expected);
    ExpectNear(fresh.Position(), c.head - Vec3{0.0f, 0.0f, EatEnemySnakeMovement::EAT_OFFSET});
  }
}

TEST_F(EatEnemySnakeMovementTest, ATargetAlreadyPassedCompletesOnTheFirstStepWithoutMoving) {
  bite.SetTargetPosition({0.0f, 0.5f, 0.2f});  // exactly at the mouth: counts as reached

  // The mouth is at z 0.4 - 0.2 = 0.2. The target is still 3 away in x, so passing is judged along
  // z alone.
  EXPECT_EQ(Step({3.0f, 0.5f, 0.4f}), Vec3::Zero());
  EXPECT_EQ(completions, 1);
}

TEST_F(EatEnemySnakeMovementTest, TheStepThatReachesTheTargetKeepsTheLastDirection) {
  bite.SetTargetPosition({0.3f, 0.5f, 0.6f});
  const Vec3 first = Step({0.0f, 0.5f, 0.0f});  // aims from (0, 0.5, -0.2)
  ExpectNear(first, Vec3{0.3f, 0.0f, 0.8f} * (0.4f / std::sqrt(0.73f)));
  EXPECT_EQ(completions, 0);

  // The mouth is now at z 0.7, past the target's 0.6.
  const Vec3 last = Step({0.3f, 0.5f, 0.9f});
  ExpectNear(last, first);
  EXPECT_EQ(completions, 1);
}

TEST_F(EatEnemySnakeMovementTest, ATargetWellAboveTheHeadIsStillPassed) {
  bite.SetTargetPosition({0.5f, 2.0f, 3.0f});  // far higher than one step's reach
  Vec3 head{0.0f, 0.0f, 0.0f};
  int steps = 0;
  // The flat distance from the mouth is about 3.24, just over eight steps of 0.4. The cap of 100
  // ends the loop if completion never comes.
  while (completions == 0 && steps < 100) {
    head += Step(head);
    ++steps;
  }
  EXPECT_EQ(completions, 1);
  EXPECT_LE(steps, 10);
  EXPECT_EQ(head.y, 0.0f);
}

TEST_F(EatEnemySnakeMovementTest, WithoutSubscribersReachingTheTargetIsQuiet) {
  EatEnemySnakeMovement lonely;
  lonely.SetConfig(SwallowConfig());
  // No target is set, so the initial one must already count as passed from a mouth at z 4.8.
  lonely.SetPosition({0.0f, 0.0f, 5.0f});
  Vec3 movement{1.0f, 1.0f, 1.0f};
  lonely.GetMovementVector(kStep, Vec3::Zero(), movement);
  EXPECT_EQ(movement, Vec3::Zero());
}

}  // namespace
