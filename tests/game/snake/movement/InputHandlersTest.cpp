#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "GroundScene.h"
#include "engine/paths/PathComponent.h"
#include "game/infrastructure/IPointerSource.h"
#include "game/infrastructure/InputService.h"
#include "game/snake/movement/EnemyInputHandler.h"
#include "game/snake/movement/PathCreatorHandler.h"
#include "game/snake/movement/PlayerInputHandler.h"
#include "game/snake/movement/SnakeMovement.h"

namespace {

using common::Vec3;
using game::infrastructure::InputService;
using game::infrastructure::PointerState;
using game::snake::movement::EnemyInputHandler;
using game::snake::movement::PathCreatorHandler;
using game::snake::movement::PlayerInputHandler;
using game::snake::movement::SnakeMovement;
using movementtest::ExpectNear;

constexpr float kStep = 0.1f;
constexpr float kForwardStep = 0.5f;
// Ray hits on a road this wide come back a few ten-thousandths off, which the ground
// following turns into a tiny vertical part of the step.
constexpr float kWideRoadTolerance = 1e-3f;

// The pointer as a test scripts it.
class ScriptedPointer final : public game::infrastructure::IPointerSource {
 public:
  explicit ScriptedPointer(PointerState& state) : _state(state) {}
  PointerState Pointer() const override { return _state; }
  float ScreenWidth() const override { return 1000.0f; }

 private:
  PointerState& _state;
};

// A snake's head resting on a wide road, 0.5 above it, stepped at 0.1 s.
struct SnakeOnRoad : movementtest::GroundScene {
  engine::core::SceneObject& head = world.CreateObject("Snake");
  std::shared_ptr<SnakeMovement> movement = std::make_shared<SnakeMovement>();

  SnakeOnRoad() {
    world.Clock().UseFixedStep(kStep);
    world.Step();
    AddSlab(0.0f, 0.0f, 100.0f, 100.0f);
    head.GetTransform().SetPosition({0.0f, 0.5f, 0.0f});
    movement->Initialize(head, movementtest::TestMovementConfig(), 0.5f);
  }
};

struct PlayerInputHandlerTest : ::testing::Test, SnakeOnRoad {
  PointerState pointer;
  InputService input{std::make_unique<ScriptedPointer>(pointer)};
  PlayerInputHandler handler{movement, input, world.Clock()};

  void SetUp() override {
    input.Init();
    input.EnableInput(true);
  }
};

TEST_F(PlayerInputHandlerTest, FingerUpOnTheRoadReportsNoMovement) {
  Vec3 movement{9.0f, 9.0f, 9.0f};
  EXPECT_FALSE(handler.HandleInput(movement));
  EXPECT_EQ(movement, Vec3::Zero());
}

TEST_F(PlayerInputHandlerTest, HeldFingerRunsForwardAndADragSteers) {
  pointer = {.wentDown = true, .held = true, .wentUp = false, .x = 500.0f};
  input.Update();
  Vec3 movement;
  EXPECT_TRUE(handler.HandleInput(movement));
  ExpectNear(movement, {0.0f, 0.0f, kForwardStep}, kWideRoadTolerance);

  pointer = {.wentDown = false, .held = true, .wentUp = false, .x = 550.0f};  // 5% of the screen
  input.Update();
  EXPECT_TRUE(handler.HandleInput(movement));
  ExpectNear(movement, {0.05f * 4.0f, 0.0f, kForwardStep}, kWideRoadTolerance);
}

TEST_F(PlayerInputHandlerTest, InactiveHandlerReportsNothingEvenInTheAir) {
  head.GetTransform().SetPosition({0.0f, 20.0f, 0.0f});
  handler.SetActive(false);
  Vec3 movement{9.0f, 9.0f, 9.0f};
  EXPECT_FALSE(handler.HandleInput(movement));
  EXPECT_EQ(movement, Vec3::Zero());
  EXPECT_EQ(this->movement->BaseMovement().FallSpeed(), 0.0f);

  handler.SetActive(true);  // the same head, active, does fall
  EXPECT_TRUE(handler.HandleInput(movement));
  ExpectNear(movement, {0.0f, -0.1f, 0.0f});
}

// A path along +z at x = 0, from z = 0 to z = 20, on the road.
struct PathTest : ::testing::Test, SnakeOnRoad {
  engine::core::SceneObject& pathObject = world.CreateObject("Path");
  engine::paths::PathComponent& path = pathObject.AddComponent<engine::paths::PathComponent>(
      std::vector<Vec3>{{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 20.0f}});
  PathCreatorHandler& steering = head.AddComponent<PathCreatorHandler>(path);
};

TEST_F(PathTest, SidewaysInputIsClampedToAHundredthOfTheRoadWidth) {
  struct Case {
    Vec3 position;
    Vec3 expected;
  };
  const float roadWidth = 2.0f;
  const Case cases[] = {
      {{20.0f, 0.5f, 5.0f}, {-0.01f, 0.0f, 1.0f}},   // ten road widths to the right
      {{-20.0f, 0.5f, 5.0f}, {0.01f, 0.0f, 1.0f}},   // ... to the left
      {{0.01f, 0.5f, 5.0f}, {-0.005f, 0.0f, 1.0f}},  // near enough to steer unclamped
      {{0.0f, 0.0f, 5.0f}, {0.0f, 0.5f, 1.0f}},      // y is the height difference
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position x " << c.position.x << ", y " << c.position.y);
    ExpectNear(steering.GetInputVector(c.position, kStep, roadWidth), c.expected, 1e-6f);
  }
}

TEST_F(PathTest, SteeringStopsWithinTwoTenthsOfThePathsLastPoint) {
  // The look-ahead is 1 unit per second: 0.25 past the closest point at 0.25 s.
  const float lookAheadTime = 0.25f;
  struct Case {
    float z;
    bool stops;
  };
  const Case cases[] = {{19.56f, true}, {19.7f, true}, {19.54f, false}, {10.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "z " << c.z);
    const Vec3 input = steering.GetInputVector({0.0f, 0.5f, c.z}, lookAheadTime, 2.0f);
    EXPECT_EQ(input == Vec3::Zero(), c.stops);
  }
}

TEST_F(PathTest, LookAheadPointExactlyTwoTenthsFromTheEndStops) {
  // The last stretch turns aside, so that the look-ahead point lands on the corner.
  path.SetLocalPoints({{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 1.75f}, {PathCreatorHandler::DISTANCE_EPSILON, 0.5f, 1.75f}});
  ASSERT_EQ(common::Distance(path.Path().GetPoint(1), path.Path().GetPoint(2)), PathCreatorHandler::DISTANCE_EPSILON);
  ASSERT_EQ(path.Path().GetPointAtDistance(1.75f), path.Path().GetPoint(1));

  EXPECT_EQ(steering.GetInputVector({0.0f, 0.5f, 1.5f}, 0.25f, 2.0f), Vec3::Zero());
}

TEST_F(PathTest, RepeatedQuestionFollowsEveryChangeOfThePathAndTheArguments) {
  // Each step asks again after one change; every answer must be what a handler that never
  // asked before gives for the same path and arguments.
  Vec3 position{1.0f, 0.5f, 5.0f};
  float deltaTime = kStep;
  float roadWidth = 2.0f;
  const std::function<void()> changes[] = {
      [] {},  // the same question again
      [&] { pathObject.GetTransform().SetPosition({0.5f, 0.0f, 0.0f}); },
      [&] { path.SetLocalPoints({{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 5.1f}, {3.0f, 0.5f, 5.1f}}); },
      [&] { position.x = -0.75f; },
      [&] { deltaTime = 0.05f; },
      [&] { roadWidth = 0.5f; },
      [&] { position.z = 5.0f - 0.1f; },  // near enough to the end to stop
      [&] { pathObject.GetTransform().SetPosition({0.5f, 0.0f, 3.0f}); },
  };
  int step = 0;
  for (const auto& change : changes) {
    SCOPED_TRACE(testing::Message() << "change " << step++);
    change();
    PathCreatorHandler& fresh = world.CreateObject("Fresh").AddComponent<PathCreatorHandler>(path);
    const Vec3 expected = fresh.GetInputVector(position, deltaTime, roadWidth);
    const Vec3 asked = steering.GetInputVector(position, deltaTime, roadWidth);
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(steering.GetInputVector(position, deltaTime, roadWidth), expected);
  }
}

TEST_F(PathTest, LookAheadPastTheEndWrapsToTheStart) {
  // An L: up along z, then 2 to the right. From near the end the look-ahead wraps round to
  // the first stretch at x = 0, and the enemy steers left towards it.
  path.SetLocalPoints({{0.0f, 0.5f, 0.0f}, {0.0f, 0.5f, 2.0f}, {2.0f, 0.5f, 2.0f}});
  const Vec3 input = steering.GetInputVector({1.5f, 0.5f, 2.0f}, 1.0f, 2.0f);
  ExpectNear(input, {-0.01f, 0.0f, 1.0f}, 1e-6f);
}

TEST_F(PathTest, EnemyHandlerScalesThePathOffsetByItsOwnRecordAndMovesByTheSnakes) {
  head.GetTransform().SetPosition({20.0f, 0.5f, 5.0f});
  game::configs::MovementConfig::Values handlerValues;
  handlerValues.roadWidth = 2.0f;  // the snake's own record has 4
  EnemyInputHandler handler(movement, head, steering, game::configs::MovementConfig(handlerValues));

  Vec3 step;
  EXPECT_TRUE(handler.HandleInput(step));
  ExpectNear(step, {-0.01f * 4.0f, 0.0f, kForwardStep}, kWideRoadTolerance);

  handler.SetActive(false);
  Vec3 none{9.0f, 9.0f, 9.0f};
  EXPECT_FALSE(handler.HandleInput(none));
  EXPECT_EQ(none, Vec3::Zero());
}

TEST_F(PathTest, EnemyAtTheEndOfItsPathStandsStill) {
  head.GetTransform().SetPosition({0.0f, 0.5f, 19.75f});  // looks ahead to 19.85
  EnemyInputHandler handler(movement, head, steering, movementtest::TestMovementConfig());
  Vec3 step{9.0f, 9.0f, 9.0f};
  EXPECT_FALSE(handler.HandleInput(step));
  EXPECT_EQ(step, Vec3::Zero());
}

}  // namespace
