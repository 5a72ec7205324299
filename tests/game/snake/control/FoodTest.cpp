/*
 * Checks the two halves of eating: the food item, which carries a length and makes bulge effects,
 * and the sensor that decides when an item is eaten. The sensor tests place food on the layer the
 * sensor's mask selects, step the world and count the events raised. Between them they pin down
 * that an item must pass the direction and distance limits, that a failed item stays available,
 * and that a passing one is spent after a single report, heard or not.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/snake/control/EatSnakeTrigger.h"
#include "game/snake/control/Food.h"

namespace {

using common::Vec3;
using game::snake::control::EatSnakeTrigger;
using game::snake::control::Food;

// The food objects and the sensors' masks both use this value; if they differed, the sensor would
// be looking on another layer.
constexpr int kFoodLayer = static_cast<int>(common::LayerType::Food);

// No frame is run here: the fields are set by hand and the bulge is moved by calling UpdateTime
// directly.
TEST(FoodTest, CarriesItsLengthAndMakesAFreshBulgeEveryTime) {
  engine::core::World world;
  Food& food = world.CreateObject("Food").AddComponent<Food>();
  food._lengthEffect = 1.5f;
  food._effectSpeed = 1.0f;
  food._maxEffectScale = 0.5f;
  food._effectDistance = 0.2f;
  EXPECT_FLOAT_EQ(food.LengthEffect(), 1.5f);

  auto first = food.GetScaleEffect();
  auto second = food.GetScaleEffect();
  ASSERT_NE(first, nullptr);
  // Both effects are still held, so unequal pointers mean two separate objects, and moving one
  // cannot move the other.
  ASSERT_NE(first, second);
  // The bulge starts half its width behind the head and moves at its speed: after 0.6 s its
  // peak (1 + 0.5) is at 0.5, and 0.05 further on it has fallen by a quarter of the width's
  // worth. The other bulge has not moved.
  first->UpdateTime(0.6f);
  EXPECT_NEAR(first->GetEffectScale(0.5f), 1.5f, 1e-5f);
  // The half-width is 0.1, so 0.05 from the peak is halfway down its side: half of the 0.5 height
  // is left, giving 1.25.
  EXPECT_NEAR(first->GetEffectScale(0.55f), 1.25f, 1e-5f);
  // The second bulge is still centred at -0.1, far from 0.5, so the scale there is the neutral 1.
  EXPECT_FLOAT_EQ(second->GetEffectScale(0.5f), 1.0f);
}

// An eating sensor at the origin looking along +z, with a box one unit ahead.
struct EatFixture : ::testing::Test {
  // The world must stay declared before the sensor, whose initialiser creates an object in it.
  engine::core::World world;
  EatSnakeTrigger& sensor = world.CreateObject("Eater").AddComponent<EatSnakeTrigger>();
  std::vector<Food*> reported;

  EatFixture() {
    world.Clock().UseFixedStep(0.02f);
    sensor._detectionDistance = 1.0f;
    // A dot product of 0.5 is a cone of 60 degrees to either side of the direction. Food at (0, 0,
    // 1) has dot 1 and distance 1, well within the 0.5 to 2.0 range.
    sensor._minDotValue = 0.5f;
    sensor._minDistance = 0.5f;
    sensor._maxDistance = 2.0f;
    sensor.layerMask = common::MaskOfLayer(kFoodLayer);
    sensor.SetDirection(Vec3::Forward());
  }

  void OnFood(Food& food) { reported.push_back(&food); }

  // Builds what the sensor needs to find and report an item: the right layer, a collider and a
  // Food component.
  Food& FoodAt(const Vec3& position) {
    engine::core::SceneObject& object = world.CreateObject("Food");
    object.SetLayer(kFoodLayer);
    object.GetTransform().SetPosition(position);
    object.AddComponent<engine::physics::BoxCollider>(Vec3{0.2f, 0.2f, 0.2f}, true);
    return object.AddComponent<Food>();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
};

// The item stays in place for three frames yet is reported once, and switching its object off and
// on does not make the sensor forget it.
TEST_F(EatFixture, ReportsEachItemOnceEvenWhenItComesBack) {
  sensor.OnTriggered.Subscribe<&EatFixture::OnFood>(this);
  Food& food = FoodAt({0, 0, 1});
  Frames(3);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], &food);

  food.Object().SetActive(false);
  Frames(1);
  food.Object().SetActive(true);
  Frames(2);
  EXPECT_EQ(reported.size(), 1u);
}

TEST_F(EatFixture, MeasuresFromThePushedPositionAndDirection) {
  struct Case {
    const char* name;
    Vec3 position;   // the sensor's Position property
    Vec3 direction;  // its Direction property
    bool eaten;
  };
  // The food sits at (0, 0, 1), inside the box of the unmoved sensor.
  const Case cases[] = {
      {"ahead in range", {0, 0, 0}, {0, 0, 1}, true},
      {"behind the direction", {0, 0, 0}, {0, 0, -1}, false},
      {"too close", {0, 0, 0.8f}, {0, 0, 1}, false},
      {"too far", {0, 0, -1.5f}, {0, 0, 1}, false},
      {"at the food: zero direction, dot 0 below 0.5", {0, 0, 1}, {0, 0, 1}, false},
  };
  // The food distances are 1, 1, 0.2, 2.5 and 0, against limits of 0.5 and 2.0. The second case
  // fails on direction alone, with dot -1; the last is below the minimum distance as well.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world and sensor for each case, so no item spent or left over from one can affect
    // the next.
    engine::core::World local;
    local.Clock().UseFixedStep(0.02f);
    auto& eater = local.CreateObject("Eater").AddComponent<EatSnakeTrigger>();
    eater._detectionDistance = 1.0f;
    eater._minDotValue = 0.5f;
    eater._minDistance = 0.5f;
    eater._maxDistance = 2.0f;
    eater.layerMask = common::MaskOfLayer(kFoodLayer);
    // This changes the point measured from, not the object's transform, so the search box stays
    // over the food and the limits alone decide the result.
    eater.SetPosition(c.position);
    eater.SetDirection(c.direction);
    int count = 0;
    eater.OnTriggered.Subscribe(common::Event<Food&>::Handler::FromCallable([&count](Food&) { ++count; }));
    engine::core::SceneObject& object = local.CreateObject("Food");
    object.SetLayer(kFoodLayer);
    object.GetTransform().SetPosition({0, 0, 1});
    object.AddComponent<engine::physics::BoxCollider>(Vec3{0.2f, 0.2f, 0.2f}, true);
    object.AddComponent<Food>();
    local.Step();
    EXPECT_EQ(count, c.eaten ? 1 : 0);
  }
}

TEST_F(EatFixture, AnItemThatFailsIsTriedAgainAndOneReportedWithoutListenersIsSpent) {
  sensor.OnTriggered.Subscribe<&EatFixture::OnFood>(this);
  // Facing backwards gives the food a dot of -1, so it is found but refused. Refusal must not mark
  // it as spent, or the turn back below would report nothing.
  sensor.SetDirection(-Vec3::Forward());
  Food& food = FoodAt({0, 0, 1});
  Frames(2);
  EXPECT_TRUE(reported.empty());
  sensor.SetDirection(Vec3::Forward());
  Frames(1);
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], &food);

  // Without a listener a passing item is still spent.
  sensor.OnTriggered.Unsubscribe<&EatFixture::OnFood>(this);
  // The first item is switched off so that the new one is the only food active in the next frame.
  food.Object().SetActive(false);
  Food& other = FoodAt({0, 0, 1.2f});
  Frames(1);
  // The new item's one frame without a listener used it up, so two more frames with the listener
  // back leave the count at one.
  sensor.OnTriggered.Subscribe<&EatFixture::OnFood>(this);
  Frames(2);
  EXPECT_EQ(reported.size(), 1u);
  (void)other;
}

// The object matches FoodAt's layer, position and collider, so the absent Food component is the
// one thing that keeps it from being reported.
TEST_F(EatFixture, AColliderWithoutFoodIsIgnored) {
  sensor.OnTriggered.Subscribe<&EatFixture::OnFood>(this);
  engine::core::SceneObject& plain = world.CreateObject("Plain");
  plain.SetLayer(kFoodLayer);
  plain.GetTransform().SetPosition({0, 0, 1});
  plain.AddComponent<engine::physics::BoxCollider>(Vec3{0.2f, 0.2f, 0.2f}, true);
  Frames(2);
  EXPECT_TRUE(reported.empty());
}

}  // namespace
