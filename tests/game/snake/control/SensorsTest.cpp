/*
 * Checks what the snake's rotation sensor, mouth sensor and the hub above them report in a small
 * world stepped frame by frame. Boxes on chosen layers serve as elements and food, and the
 * sensors' finds come back through events into recorders that are compared with exact lists. The
 * rotation sensor offers an element's ride once, while the mouth sensor answers true or false on
 * each frame. The hub pushes position and direction down to both and passes their events up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/Quat.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/snake/control/SnakeFoodTrigger.h"
#include "game/snake/control/SnakeRotationTrigger.h"
#include "game/snake/control/SnakeTriggers.h"
#include "game/snake/movement/RotationElement.h"

namespace {

using common::Vec3;
using game::snake::control::SnakeFoodTrigger;
using game::snake::control::SnakeRotationTrigger;
using game::snake::control::SnakeTriggers;
using game::snake::movement::ISnakeMovement;

constexpr int kElementLayer = 12;
constexpr int kFoodLayer = static_cast<int>(common::LayerType::Food);

// A ride that only remembers where it was asked for.
class StubMovement : public ISnakeMovement {
 public:
  explicit StubMovement(const Vec3& askedAt) : askedAt(askedAt) {}
  const game::configs::MovementConfig& Config() const override { return config; }
  void SetConfig(const game::configs::MovementConfig& c) override { config = c; }
  Vec3 Position() const override { return {}; }
  void SetPosition(const Vec3&) override {}
  void GetMovementVector(float, const Vec3&, Vec3& movement) override { movement = {}; }
  void Dispose() override {}
  Vec3 askedAt;
  game::configs::MovementConfig config{};
};

// Counts how often it is asked for a ride.
class CountingElement : public game::snake::movement::RotationElement {
 public:
  // Makes a new ride per call, so `asked` tells a sensor that asks twice from one that merely
  // raises its event twice.
  std::shared_ptr<ISnakeMovement> GetMovement(const Vec3& position) override {
    ++asked;
    return std::make_shared<StubMovement>(position);
  }
  int asked = 0;
};

struct SensorsFixture : ::testing::Test {
  engine::core::World world;

  SensorsFixture() { world.Clock().UseFixedStep(0.02f); }

  // A box of the default size reaches half a unit to each side, so one at z = 1 spans 0.5 to 1.5.
  engine::core::SceneObject& Box(const char* name, int layer, const Vec3& position, const Vec3& size = Vec3::One()) {
    engine::core::SceneObject& object = world.CreateObject(name);
    object.SetLayer(layer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::physics::BoxCollider>(size, true);
    return object;
  }

  CountingElement& Element(const Vec3& position) {
    return Box("Element", kElementLayer, position).AddComponent<CountingElement>();
  }

  SnakeRotationTrigger& RotationSensor() {
    auto& sensor = world.CreateObject("RotationSensor").AddComponent<SnakeRotationTrigger>();
    sensor.layerMask = common::MaskOfLayer(kElementLayer);
    return sensor;
  }

  SnakeFoodTrigger& FoodSensor(float distance) {
    auto& sensor = world.CreateObject("FoodSensor").AddComponent<SnakeFoodTrigger>();
    sensor._layerMask = common::MaskOfLayer(kFoodLayer);
    sensor._detectionDistance = distance;
    return sensor;
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

// Records the rides a sensor or hub offers.
struct RideRecorder {
  void OnRide(std::shared_ptr<ISnakeMovement> movement) { rides.push_back(std::move(movement)); }
  std::vector<std::shared_ptr<ISnakeMovement>> rides;
};

struct BoolRecorder {
  void OnValue(bool value) { values.push_back(value); }
  std::vector<bool> values;
};

TEST_F(SensorsFixture, RotationSensorOffersEachElementOnceWithThePushedPosition) {
  CountingElement& element = Element({0, 0, 1});
  SnakeRotationTrigger& sensor = RotationSensor();
  RideRecorder recorder;
  sensor.OnTriggered.Subscribe<&RideRecorder::OnRide>(&recorder);
  sensor.SetPosition({7, 8, 9});  // the box follows the sensor's transform, not this

  Frames(5);
  ASSERT_EQ(recorder.rides.size(), 1u);
  EXPECT_EQ(element.asked, 1);
  EXPECT_EQ(static_cast<StubMovement&>(*recorder.rides[0]).askedAt, (Vec3{7, 8, 9}));

  // Passing the same element again offers nothing.
  element.Object().GetTransform().SetPosition({0, 0, 50});
  // These frames without a hit matter: a sensor that remembered only what it touches now would
  // forget the element here and offer it again on its return.
  Frames(2);
  element.Object().GetTransform().SetPosition({0, 0, 1});
  Frames(2);
  EXPECT_EQ(recorder.rides.size(), 1u);
  EXPECT_EQ(element.asked, 1);

  // Another element is a new find.
  element.Object().GetTransform().SetPosition({0, 0, 50});
  CountingElement& second = Element({0, 0, 1.2f});
  Frames(1);
  EXPECT_EQ(recorder.rides.size(), 2u);
  EXPECT_EQ(second.asked, 1);
}

// The sensor must remember the elements it has found, not the colliders it has met. If the plain
// wall were ticked off at its first hit, the element added to it later would never be offered.
TEST_F(SensorsFixture, RotationSensorSeesAnElementAddedToWhatItKeepsMeeting) {
  engine::core::SceneObject& wall = Box("Wall", kElementLayer, {0, 0, 1});
  SnakeRotationTrigger& sensor = RotationSensor();
  RideRecorder recorder;
  sensor.OnTriggered.Subscribe<&RideRecorder::OnRide>(&recorder);
  Frames(3);  // a plain wall: nothing to ride
  EXPECT_TRUE(recorder.rides.empty());

  CountingElement& element = wall.AddComponent<CountingElement>();
  Frames(1);
  ASSERT_EQ(recorder.rides.size(), 1u);
  EXPECT_EQ(element.asked, 1);
}

// An element counts as found even when nobody listens, but GetMovement is called only for a
// listener. A late subscriber gets nothing from an element still in reach, so listeners have to be
// attached before the first frame.
TEST_F(SensorsFixture, RotationSensorWithoutListenersUsesUpTheElementWithoutAskingIt) {
  CountingElement& element = Element({0, 0, 1});
  SnakeRotationTrigger& sensor = RotationSensor();
  Frames(2);
  RideRecorder late;
  sensor.OnTriggered.Subscribe<&RideRecorder::OnRide>(&late);
  Frames(3);
  EXPECT_EQ(element.asked, 0);
  EXPECT_TRUE(late.rides.empty());
}

TEST_F(SensorsFixture, RotationSensorLooksAlongItsOwnForwardAndOnlyAtItsLayers) {
  SnakeRotationTrigger& sensor = RotationSensor();
  sensor._detectionDistance = 0.5f;  // the box spans 0.75 to 1.25 ahead
  RideRecorder recorder;
  sensor.OnTriggered.Subscribe<&RideRecorder::OnRide>(&recorder);
  // This box spans z -0.5 to 0.5 and so ends short of 0.75. The next one is in reach but on a
  // layer outside the mask, and the last one lies behind the sensor.
  CountingElement& right = Element({1, 0, 0});
  Box("OtherLayer", 0, {0, 0, 1}).AddComponent<CountingElement>();
  Box("NoElement", kElementLayer, {0, 0, -1});
  Frames(2);
  EXPECT_TRUE(recorder.rides.empty());

  // Turned right, the sensor's box now covers the element at +x.
  sensor.GetTransform().SetRotation(common::Quat::Euler({0, 90, 0}));
  Frames(1);
  EXPECT_EQ(right.asked, 1);
  EXPECT_EQ(recorder.rides.size(), 1u);

  // A hit without an element is skipped for that frame only.
  sensor.GetTransform().SetRotation(common::Quat::Euler({0, 180, 0}));
  Frames(1);
  EXPECT_EQ(recorder.rides.size(), 1u);
}

TEST_F(SensorsFixture, MouthSensorAnswersEveryFrameWhetherFoodIsAheadAlongWorldForward) {
  SnakeFoodTrigger& sensor = FoodSensor(3.0f);
  BoolRecorder recorder;
  sensor.OnFoodInsideArea.Subscribe<&BoolRecorder::OnValue>(&recorder);
  // The snake is turned to the right, but the box stays 3 ahead along +z of the position.
  sensor.GetTransform().SetRotation(common::Quat::Euler({0, 90, 0}));
  sensor.SetPosition({10, 0, 0});
  sensor.SetDirection(Vec3::Right());

  Frames(2);
  // With (10, 0, 0) pushed and a distance of 3, the place looked at is (10, 0, 3). Here the pushed
  // position counts, unlike for the rotation sensor's box.
  engine::core::SceneObject& food = Box("Food", kFoodLayer, {10, 0, 3}, {0.2f, 0.2f, 0.2f});
  Frames(3);
  // (13, 0, 0) is where the box would lie if it followed the direction or the rotation, so this
  // food must not count. The layer 0 box takes the food's own place and must not count either once
  // the food is inactive.
  Box("Aside", kFoodLayer, {13, 0, 0}, {0.2f, 0.2f, 0.2f});
  Box("WrongLayer", 0, {10, 0, 3}, {0.2f, 0.2f, 0.2f});
  food.SetActive(false);
  Frames(2);
  // Two frames before the food, three with it and two after it is switched off: one value per
  // frame, even when nothing has changed.
  EXPECT_EQ(recorder.values, (std::vector<bool>{false, false, true, true, true, false, false}));
}

struct HubFixture : SensorsFixture {
  SnakeRotationTrigger& rotation = RotationSensor();
  SnakeFoodTrigger& mouth = FoodSensor(1.0f);
  SnakeTriggers& hub = world.CreateObject("Snake").AddComponent<SnakeTriggers>();
  RideRecorder rides;
  BoolRecorder food;

  HubFixture() {
    // Both sensors are assigned before Initialize, so that the hub has them when it sets itself
    // up.
    hub._rotationTrigger = &rotation;
    hub._snakeFoodTrigger = &mouth;
    hub.Initialize();
    hub.OnTriggered.Subscribe<&RideRecorder::OnRide>(&rides);
    hub.OnFoodInsideArea.Subscribe<&BoolRecorder::OnValue>(&food);
  }
};

TEST_F(HubFixture, PushesThePlacementToItsSensorsAndRelaysWhatTheyFind) {
  hub.UpdatePosition({1, 2, 3});
  hub.UpdateDirection({0, 0, 1});
  EXPECT_EQ(rotation.Position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(mouth.Position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(rotation.Direction(), Vec3::Forward());
  EXPECT_EQ(mouth.Direction(), Vec3::Forward());

  // The two finds lie apart on purpose: the element is ahead of the rotation sensor's transform,
  // still at the origin, while the food is one unit along +z from the pushed position (1, 2, 3).
  CountingElement& element = Element({0, 0, 1});
  Box("Food", kFoodLayer, {1, 2, 4}, {0.2f, 0.2f, 0.2f});
  Frames(2);
  ASSERT_EQ(rides.rides.size(), 1u);
  EXPECT_EQ(static_cast<StubMovement&>(*rides.rides[0]).askedAt, (Vec3{1, 2, 3}));
  EXPECT_EQ(element.asked, 1);
  EXPECT_EQ(food.values, (std::vector<bool>{true, true}));
}

TEST_F(HubFixture, ADestroyedHubIsNoLongerCalledByItsSensors) {
  world.Destroy(hub.Object());
  // The sensors sit on objects of their own and outlive the hub, so it has to take back its
  // subscriptions as it goes. The step lets the destruction finish before they are counted.
  Frames(1);
  EXPECT_EQ(rotation.OnTriggered.SubscriberCount(), 0u);
  EXPECT_EQ(mouth.OnFoodInsideArea.SubscriberCount(), 0u);
  Element({0, 0, 1});
  Frames(2);  // the sensors still run; under the sanitizers a stale call would show here
  EXPECT_TRUE(rides.rides.empty());
}

}  // namespace
