#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "MovementTestSupport.h"
#include "engine/core/World.h"
#include "common/MathRules.h"
#include "game/snake/movement/RotationElement.h"
#include "game/snake/movement/RotationMovement.h"

namespace {

using common::Vec3;
using engine::core::SceneObject;
using game::snake::movement::RotationElement;
using game::snake::movement::RotationMovement;
using movementtest::ExpectNear;

constexpr float kStep = 0.125f;      // exact in binary, so lengths add up exactly
constexpr float kEntryStep = 0.2f;   // the snake's ForwardSpeed (1.6) x kStep
constexpr float kRadius = 1.0f;
constexpr float kAdvance = 0.25f;    // the element's forward speed (2) x kStep
constexpr float kTurn = 11.25f;      // the element's 90 degrees per second x kStep
constexpr float kLength = 2.0f;      // reached exactly after 8 rotation steps

game::configs::MovementConfig SnakeRecord() {
  game::configs::MovementConfig::Values values;
  values.forwardSpeed = 1.6f;
  return game::configs::MovementConfig(values);
}

// An element whose axis runs along +z through (0, 1, 10), with the exit further on.
struct RotationMovementTest : ::testing::Test {
  engine::core::World world;
  SceneObject& element = world.CreateObject("Element");
  SceneObject& mainPoint = world.CreateObject("MainPoint", &element);
  SceneObject& marker = world.CreateObject("Marker", &mainPoint);
  SceneObject& exitPoint = world.CreateObject("ExitPoint", &element);
  RotationElement& rotationElement =
      element.AddComponent<RotationElement>(mainPoint, exitPoint, kRadius, 2.0f, 90.0f, kLength);
  const Vec3 entryPoint{0.0f, 2.0f, 10.0f};

  void SetUp() override {
    movementtest::ProvideAssetServices(world);
    mainPoint.GetTransform().SetPosition({0.0f, 1.0f, 10.0f});
    exitPoint.GetTransform().SetPosition({0.0f, 0.5f, 16.0f});
  }

  std::shared_ptr<RotationMovement> Ride(const Vec3& head) {
    auto ride = std::dynamic_pointer_cast<RotationMovement>(rotationElement.GetMovement(head));
    ride->SetConfig(SnakeRecord());
    return ride;
  }

  // One step of the ride with the head at `head`, which then moves by the result.
  static Vec3 Step(RotationMovement& ride, Vec3& head) {
    ride.SetPosition(head);
    Vec3 movement{99.0f, 99.0f, 99.0f};
    ride.GetMovementVector(kStep, {5.0f, 5.0f, 5.0f}, movement);  // the input is ignored
    head += movement;
    return movement;
  }
};

TEST_F(RotationMovementTest, FullRideFromEntryThroughTheHelixToTheExitAndCompletion) {
  Vec3 head{0.5f, 0.5f, 6.0f};
  auto ride = Ride(head);
  int completions = 0;
  auto onComplete = common::Delegate<void()>::FromCallable([&completions] { ++completions; });
  ride->OnComplete.Subscribe(onComplete);
  SceneObject& axis = *ride->AxisObject();
  ExpectNear(axis.GetTransform().Position(), mainPoint.GetTransform().Position());
  EXPECT_NE(&axis, &mainPoint);
  EXPECT_NE(axis.FindChild("Marker"), nullptr);  // copied with its children

  // Entry: straight to the entry point at the snake's speed; the step that starts within the
  // arrival distance of it still moves the full step.
  float before = 0.0f;
  for (int i = 0;; ++i) {
    ASSERT_LT(i, 50) << "the entry never ended";
    before = common::Distance(head, entryPoint);
    const Vec3 step = Step(*ride, head);
    EXPECT_NEAR(step.Magnitude(), kEntryStep, 1e-4f);
    EXPECT_EQ(ride->Progress(), 0.0f);
    if (before <= RotationMovement::ARRIVAL_DISTANCE) break;
  }

  // Rotation: the head sits on the circle around the advancing axis at every step, and the
  // phase goes on while the advance equals the length, ending only once it exceeds it.
  for (int i = 1; i <= 9; ++i) {
    SCOPED_TRACE(testing::Message() << "rotation step " << i);
    Step(*ride, head);
    const Vec3 centre = axis.GetTransform().Position();
    ExpectNear(centre, {0.0f, 1.0f, 10.0f + kAdvance * static_cast<float>(i)});
    EXPECT_NEAR(common::Distance(head, centre), kRadius, 1e-4f);
    EXPECT_NEAR(head.z, centre.z, 1e-4f);
    EXPECT_FLOAT_EQ(ride->Progress(), kAdvance * static_cast<float>(i) / kLength);
  }
  EXPECT_EQ(completions, 0);

  // Exit: straight to the exit point; OnComplete comes with the step that reaches it.
  const Vec3 exit = exitPoint.GetTransform().Position();
  for (int i = 0; completions == 0; ++i) {
    ASSERT_LT(i, 50) << "the exit never completed";
    before = common::Distance(head, exit);
    const Vec3 step = Step(*ride, head);
    EXPECT_NEAR(step.Magnitude(), kEntryStep, 1e-4f);
    EXPECT_EQ(completions, before <= RotationMovement::ARRIVAL_DISTANCE ? 1 : 0);
  }
  EXPECT_FLOAT_EQ(ride->Progress(), 9.0f * kAdvance / kLength);

  // Completed and still installed: zero steps, and OnComplete on every one of them.
  for (int i = 2; i <= 4; ++i) {
    EXPECT_EQ(Step(*ride, head), Vec3::Zero());
    EXPECT_EQ(completions, i);
  }
  ExpectNear(mainPoint.GetTransform().Position(), {0.0f, 1.0f, 10.0f});  // the element's own point never moved
}

// Each phase ends once its point is within 0.1 before the step; a step longer than 0.2 could
// hop over the point for ever, and only then does being within the step's reach end it.
// A rule that ended every phase within reach would end the 0.2 and 0.15 case one step early.
TEST_F(RotationMovementTest, EntryAndExitEndWithinTheArrivalDistanceAndWithinReachOnlyWhereThatWouldBounce) {
  struct Case {
    float stepLength;
    float distance;  // of the head from the phase's point, straight behind it along z
    int steps;       // steps of the phase, the one that ends it included
  };
  const Case cases[] = {{0.1f, 0.45f, 5}, {0.2f, 0.45f, 3}, {0.2f, 0.15f, 2},
                        {0.3f, 0.45f, 2}, {0.3f, 0.35f, 2}, {0.3f, 0.25f, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "step " << c.stepLength << ", distance " << c.distance);
    const float timeStep = c.stepLength / SnakeRecord().ForwardSpeed();
    Vec3 head = entryPoint - Vec3{0.0f, 0.0f, c.distance};
    auto ride = Ride(head);
    const auto step = [&] {
      ride->SetPosition(head);
      Vec3 movement;
      ride->GetMovementVector(timeStep, Vec3::Zero(), movement);
      head += movement;
    };
    int entrySteps = 0;
    while (ride->Progress() == 0.0f && entrySteps < 50) {
      step();
      ++entrySteps;
    }
    EXPECT_EQ(entrySteps - 1, c.steps) << "entry";  // the last of them was the first rotation step

    while (ride->Progress() <= 1.0f) step();
    int completions = 0;
    ride->OnComplete.Subscribe(common::Delegate<void()>::FromCallable([&completions] { ++completions; }));
    head = exitPoint.GetTransform().Position() - Vec3{0.0f, 0.0f, c.distance};
    int exitSteps = 0;
    while (completions == 0 && exitSteps < 50) {
      step();
      ++exitSteps;
    }
    EXPECT_EQ(exitSteps, c.steps) << "exit";
  }
}

TEST_F(RotationMovementTest, SideOfTheHeadDecidesTheTurningDirection) {
  struct Case {
    float headX;
    float direction;
  };
  // Heads within 0.1 of the entry point: one full entry step, then the rotation snaps the
  // head onto the circle, turned by +11.25 degrees (towards -x) or -11.25 degrees.
  const Case cases[] = {{0.05f, 1.0f}, {0.0f, 1.0f}, {-0.05f, -1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "head x " << c.headX);
    Vec3 head = entryPoint + Vec3{c.headX, 0.0f, 0.0f};
    auto ride = Ride(head);
    EXPECT_EQ(ride->RotationDirection(), c.direction);

    const Vec3 entryStep = Step(*ride, head);
    if (c.headX != 0.0f) {
      EXPECT_NEAR(entryStep.Magnitude(), kEntryStep, 1e-4f);
    }
    EXPECT_EQ(ride->Progress(), 0.0f);

    Step(*ride, head);
    const float turn = kTurn * common::kDegToRad;
    ExpectNear(head, {-c.direction * std::sin(turn), 1.0f + std::cos(turn), 10.0f + kAdvance});
  }
}

TEST_F(RotationMovementTest, EachRideHasItsOwnAxisCopyUnderTheMainPointsParent) {
  Vec3 first{-1.0f, 2.0f, 10.0f};
  Vec3 second{1.0f, 2.0f, 10.0f};
  auto rideA = Ride(first);
  auto rideB = Ride(second);
  ASSERT_NE(rideA->AxisObject(), rideB->AxisObject());
  EXPECT_EQ(rideA->AxisObject()->Parent(), &element);
  EXPECT_EQ(rideB->AxisObject()->Parent(), &element);

  for (int i = 0; i < 20; ++i) {
    Step(*rideA, first);
    Step(*rideB, second);
  }
  EXPECT_GT(rideA->AxisObject()->GetTransform().Position().z, 10.0f);
  ExpectNear(rideA->AxisObject()->GetTransform().Position(), rideB->AxisObject()->GetTransform().Position());
  ExpectNear(mainPoint.GetTransform().Position(), {0.0f, 1.0f, 10.0f});
  ExpectNear(element.GetTransform().Position(), Vec3::Zero());
}

// The element hands a finished ride out again: it must ride as a new one would, step for
// step, although its axis copy moved and turned and its completion was listened to before.
TEST_F(RotationMovementTest, ARideHandedOutAgainRidesExactlyAsANewOne) {
  const Vec3 start{0.5f, 0.5f, 6.0f};
  const auto rideThrough = [this](RotationMovement& ride, Vec3 head) {
    std::vector<Vec3> steps;
    int completions = 0;
    auto counter = common::Delegate<void()>::FromCallable([&completions] { ++completions; });
    ride.OnComplete.Subscribe(counter);
    for (int i = 0; i < 500 && completions == 0; ++i) steps.push_back(Step(ride, head));
    ride.OnComplete.Unsubscribe(counter);
    EXPECT_EQ(completions, 1);
    return steps;
  };
  auto first = Ride(start);
  int staleCalls = 0;
  first->OnComplete.Subscribe(common::Delegate<void()>::FromCallable([&staleCalls] { ++staleCalls; }));
  const RotationMovement* firstRide = first.get();
  const std::vector<Vec3> fresh = rideThrough(*first, start);
  ASSERT_GT(fresh.size(), 10u);
  EXPECT_GT(first->Progress(), 1.0f);
  staleCalls = 0;
  first.reset();

  auto again = Ride(start);
  EXPECT_EQ(again.get(), firstRide) << "the finished ride is used again";
  EXPECT_EQ(again->Progress(), 0.0f);
  EXPECT_EQ(again->AxisObject()->GetTransform().Position(), mainPoint.GetTransform().Position());
  EXPECT_EQ(again->AxisObject()->GetTransform().Rotation(), mainPoint.GetTransform().Rotation());
  const std::vector<Vec3> reused = rideThrough(*again, start);
  ASSERT_EQ(reused.size(), fresh.size());
  for (std::size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(reused[i], fresh[i]) << "step " << i;
  EXPECT_EQ(staleCalls, 0) << "the earlier ride's listener was let go";

  auto held = Ride(start);
  EXPECT_NE(held.get(), again.get()) << "a ride still held is not handed out";
}

}  // namespace
