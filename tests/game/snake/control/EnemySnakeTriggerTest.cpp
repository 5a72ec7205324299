#include <gtest/gtest.h>

#include <vector>

#include "EnemyWorldFixture.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/snake/control/EnemySnakeTrigger.h"
#include "game/snake/control/SnakeTriggers.h"

namespace {

using common::Vec3;
using engine::core::SceneObject;
using game::snake::control::EnemySnakeTrigger;

constexpr int kPartLayer = static_cast<int>(common::LayerType::SnakePart);

// A sensor at the origin looking along +z, with its box from z = 0.1 to 0.5, and snakes made
// of bare part objects (no controller: a find is recorded but nobody is told).
struct SensorWorld {
  engine::core::World world;
  EnemySnakeTrigger& sensor = world.CreateObject("Sensor").AddComponent<EnemySnakeTrigger>();

  SensorWorld() {
    world.Clock().UseFixedStep(0.02f);
    sensor._layerMask = common::MaskOfLayer(kPartLayer);
    sensor._detectionDistance = 0.3f;
    sensor.SetDirection(Vec3::Forward());
  }

  SceneObject& Snake(const char* name) { return world.CreateObject(name); }

  SceneObject& Part(SceneObject& snake, const Vec3& position, const Vec3& size = {0.1f, 0.1f, 0.1f}) {
    SceneObject& part = world.CreateObject("Part", &snake);
    part.SetLayer(kPartLayer);
    part.GetTransform().SetPosition(position);
    part.AddComponent<engine::physics::BoxCollider>(size, true);
    return part;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

TEST(EnemySnakeTrigger, APartCountsWhenCloseAlongZAndInsideTheCone) {
  struct Case {
    const char* what;
    Vec3 part;
    Vec3 size;
    bool reported;
  };
  const Case cases[] = {
      {"straight ahead within 0.2", {0.0f, 0.0f, 0.15f}, {0.1f, 0.1f, 0.1f}, true},
      {"0.25 ahead: too far along z", {0.0f, 0.0f, 0.25f}, {0.1f, 0.1f, 0.1f}, false},
      {"inside the cone (cos 0.966)", {0.04f, 0.0f, 0.15f}, {0.1f, 0.1f, 0.1f}, true},
      {"outside the cone (cos 0.928)", {0.06f, 0.0f, 0.15f}, {0.1f, 0.1f, 0.1f}, false},
      {"behind the head, reaching into the box", {0.0f, 0.0f, -0.1f}, {0.1f, 0.1f, 0.6f}, false},
      {"far ahead, only its collider reaches back", {0.0f, 0.0f, 0.6f}, {0.1f, 0.1f, 0.4f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SensorWorld w;
    SceneObject& snake = w.Snake("Enemy");
    w.Part(snake, c.part, c.size);
    w.Frames(3);
    EXPECT_EQ(w.sensor.SwallowedSnakes(), c.reported ? std::vector<int>{snake.InstanceId()} : std::vector<int>{});
  }
}

TEST(EnemySnakeTrigger, EachSnakeIsReportedOnceAndItsPartsThenBlockTheFrame) {
  SensorWorld w;
  SceneObject& first = w.Snake("First");
  SceneObject& part = w.Part(first, {0.0f, 0.0f, 0.15f});
  w.Frames(5);
  EXPECT_EQ(w.sensor.SwallowedSnakes(), std::vector<int>{first.InstanceId()});

  // A part of another snake, farther ahead, is not chosen while the first one's is nearer.
  SceneObject& second = w.Snake("Second");
  w.Part(second, {0.0f, 0.0f, 0.18f});
  w.Frames(5);
  EXPECT_EQ(w.sensor.SwallowedSnakes(), std::vector<int>{first.InstanceId()});

  // Once the first one's part is away, the second snake is reported.
  part.GetTransform().SetPosition({0.0f, 0.0f, 50.0f});
  w.world.Destroy(part);
  w.Frames(2);
  EXPECT_EQ(w.sensor.SwallowedSnakes(), (std::vector<int>{first.InstanceId(), second.InstanceId()}));
}

TEST(EnemySnakeTrigger, PartsLeftInTheBufferByEarlierQueriesTakePartInTheChoice) {
  SensorWorld w;
  // Two parts of one snake in the box, too far ahead to count: they fill slots 0 and 1.
  SceneObject& near = w.Snake("Near");
  SceneObject& a = w.Part(near, {0.0f, 0.0f, 0.4f});
  SceneObject& b = w.Part(near, {0.0f, 0.0f, 0.45f});
  w.Frames(1);
  // Both move out of the box to just ahead of the head, where they would count...
  a.GetTransform().SetPosition({0.0f, 0.0f, 0.02f});
  b.GetTransform().SetPosition({0.0f, 0.0f, 0.03f});
  // ... and one part of another snake is all the next query finds, in slot 0.
  SceneObject& far = w.Snake("Far");
  w.Part(far, {0.0f, 0.0f, 0.4f});
  w.Frames(1);
  // Slot 1 still holds a part of the first snake: it is the nearest, and it is reported.
  EXPECT_EQ(w.sensor.SwallowedSnakes(), std::vector<int>{near.InstanceId()});
}

TEST(EnemySnakeTrigger, NothingInTheBoxLooksAtNothingElse) {
  SensorWorld w;
  SceneObject& snake = w.Snake("Enemy");
  SceneObject& part = w.Part(snake, {0.0f, 0.0f, 0.4f});
  w.Frames(1);
  // Now eatable, but out of the box: a query that finds nothing ends the frame there.
  part.GetTransform().SetPosition({0.0f, 0.0f, 0.02f});
  w.Frames(3);
  EXPECT_TRUE(w.sensor.SwallowedSnakes().empty());
}

// The whole way: a snake with the sensor crawls up behind a standing enemy, the hub hands the
// swallow to its controller and the enemy is eaten.
class EnemySensorInTheHub : public enemytest::EnemyWorldFixture {};

TEST_F(EnemySensorInTheHub, ASnakeThatComesUpBehindAnEnemySwallowsItOnce) {
  enemytest::SnakeSpec enemySpec;
  enemySpec.head = {0.0f, 0.5f, 10.0f};
  enemySpec.nodes = 6;  // its tail at z = 7.5
  auto& enemy = MakeSnake(enemySpec);
  engine::core::Handle<SceneObject> enemyObject(&enemy.Object());
  const int enemyId = enemy.Object().InstanceId();
  enemytest::SnakeSpec eaterSpec;
  eaterSpec.name = "Eater";
  eaterSpec.head = {0.0f, 0.5f, 5.0f};
  eaterSpec.nodes = 10;
  eaterSpec.withEnemySensor = true;
  eaterSpec.pathLength = 30.0f;
  auto& eater = MakeSnake(eaterSpec);
  auto& sensor = *eater.Object().GetComponentInChildren<EnemySnakeTrigger>();

  Frames(2);
  EXPECT_EQ(sensor.Position(), eater.GetTransform().Position());
  for (int i = 0; i < 200 && sensor.SwallowedSnakes().empty(); ++i) Frames(1);
  ASSERT_EQ(sensor.SwallowedSnakes(), std::vector<int>{enemyId});
  // Caught with the tail just ahead of the head.
  EXPECT_NEAR(eater.GetTransform().Position().z, 7.5f, 0.25f);

  for (int i = 0; i < 200 && enemyObject.Get() != nullptr; ++i) Frames(1);
  EXPECT_EQ(enemyObject.Get(), nullptr);
  EXPECT_EQ(sensor.SwallowedSnakes(), std::vector<int>{enemyId});
}

TEST_F(EnemySensorInTheHub, AReportNobodyListensToIsDroppedAndTheEnemyNeverOfferedAgain) {
  enemytest::SnakeSpec enemySpec;
  enemySpec.head = {0.0f, 0.5f, 10.0f};
  enemySpec.nodes = 6;  // its tail at z = 7.5
  auto& enemy = MakeSnake(enemySpec);
  enemytest::SnakeSpec eaterSpec;
  eaterSpec.name = "Eater";
  eaterSpec.head = {0.0f, 0.5f, 5.0f};
  eaterSpec.withEnemySensor = true;
  auto& eater = MakeSnake(eaterSpec);
  auto& sensor = *eater.Object().GetComponentInChildren<EnemySnakeTrigger>();
  Frames(1);
  eater.SetEnabled(false);  // nobody listens to the hub now

  // The hub is fed by hand: a head right behind the enemy's tail.
  auto& hub = *eater._triggers;
  hub.UpdatePosition({0.0f, 0.5f, 7.35f});
  hub.UpdateDirection(Vec3::Forward());
  Frames(3);
  EXPECT_EQ(sensor.SwallowedSnakes(), std::vector<int>{enemy.Object().InstanceId()});

  // Listening again, and with its own head right there: the enemy is not offered again.
  eater.SetEnabled(true);
  eater.GetTransform().SetPosition({0.0f, 0.5f, 7.35f});
  eater.Model()->ApplyMovement(eater.GetTransform().Position());
  Frames(30);
  EXPECT_EQ(NodeCount(enemy), 6);
  EXPECT_EQ(eater.Movement()->MovementModifier(), nullptr);
}

}  // namespace
