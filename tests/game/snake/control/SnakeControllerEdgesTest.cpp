// The snake controller's edge cases, on code-built snakes with records of their own (each
// test's comment names the fault it guards against).
#include <gtest/gtest.h>

#include <memory>

#include "EnemyWorldFixture.h"
#include "engine/animation/AnimationController.h"
#include "engine/assets/AssetServices.h"
#include "engine/assets/EngineTypes.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/CollisionHandler.h"
#include "game/snake/control/Food.h"
#include "game/snake/control/SnakeTriggers.h"
#include "game/snake/movement/EatEnemySnakeMovement.h"
#include "game/snake/movement/RotationElement.h"
#include "game/snake/movement/RotationMovement.h"
#include "game/snake/view/SnakeHead.h"

namespace {

using common::Vec3;
using enemytest::EnemyWorldFixture;
using enemytest::SnakeSpec;
using game::snake::control::Food;
using game::snake::control::SnakeController;

class SnakeControllerEdges : public EnemyWorldFixture {
 protected:
  SnakeController& Snake(const SnakeSpec& spec) {
    SnakeController& snake = MakeSnake(spec);
    Frames(1);  // initialised by its SnakeEnemy on its first frame
    return snake;
  }

  // A food item touching the snake, reported through the snake's collision relay as the
  // physics step would.
  void Feed(SnakeController& snake, float lengthEffect) {
    engine::core::SceneObject& item = world.CreateObject("Food", &level);
    item.SetLayer(static_cast<int>(common::LayerType::Food));
    auto& collider = item.AddComponent<engine::physics::BoxCollider>(Vec3{0.2f, 0.2f, 0.2f}, true);
    Food& food = item.AddComponent<Food>();
    food._lengthEffect = lengthEffect;
    food._effectSpeed = 1.0f;
    food._maxEffectScale = 0.5f;
    food._effectDistance = 0.2f;
    snake._collisionHandler->OnEnter.Raise(collider);
    lastFood = &item;
  }

  // A ride around an element ahead of the snake, as its rotation sensor would offer it.
  std::shared_ptr<game::snake::movement::ISnakeMovement> Ride(const SnakeController& snake) {
    auto registry = std::make_shared<engine::assets::TypeRegistry>();
    engine::assets::RegisterEngineTypes(*registry);
    world.System<engine::assets::AssetServices>().SetStore(engine::assets::ResourceStore::Create(registry, "."));
    engine::core::SceneObject& element = world.CreateObject("Element", &level);
    engine::core::SceneObject& mainPoint = world.CreateObject("MainPoint", &element);
    engine::core::SceneObject& exitPoint = world.CreateObject("ExitPoint", &element);
    mainPoint.GetTransform().SetPosition(snake.GetTransform().Position() + Vec3{0.0f, 0.0f, 2.0f});
    exitPoint.GetTransform().SetPosition(snake.GetTransform().Position() + Vec3{0.0f, 0.0f, 8.0f});
    auto& ride = element.AddComponent<game::snake::movement::RotationElement>(mainPoint, exitPoint, 1.0f, 2.0f,
                                                                             90.0f, 4.0f);
    return ride.GetMovement(snake.GetTransform().Position());
  }

  engine::core::SceneObject* lastFood = nullptr;
};

// Guards against the fail animation following the wrong rule: a death by length plays it only
// with the switch set, a death by width always.
TEST_F(SnakeControllerEdges, TheFailAnimationPlaysForADeathByWidthAndForLengthOnlyWhenAsked) {
  struct Case {
    bool widthDeath;
    bool visualizeDeathByLength;
    bool fails;
  };
  const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.widthDeath ? "width" : "length") << ", visualize " << c.visualizeDeathByLength);
    SnakeSpec spec;
    spec.name = "Dying";
    spec.minSnakeLength = 3.0f;
    spec.visualizeDeathByLength = c.visualizeDeathByLength;
    SnakeController& snake = Snake(spec);
    const engine::core::Handle<SnakeController> handle(&snake);
    if (c.widthDeath) {
      snake.Model()->AddScaleMultiplier(-0.95f);
    } else {
      snake.Model()->StartSlicing(2);
    }
    EXPECT_TRUE(snake.IsBeingDestroyed());
    engine::core::SceneObject& object = snake.Object();
    Frames(3);
    EXPECT_EQ(handle.Get(), nullptr);
    const auto* head = object.GetComponentInChildren<game::snake::view::SnakeHead>();
    EXPECT_EQ(head->_animator->CurrentStateName() == "Fail", c.fails);
  }
}

// Guards against a subscription left behind on disabling (each of the five): afterwards no
// sensor, contact or death notice reaches the controller.
TEST_F(SnakeControllerEdges, DisablingTheControllerRemovesAllItsSubscriptions) {
  SnakeController& snake = Snake({});
  snake.SetEnabled(false);
  const int nodes = NodeCount(snake);

  snake._triggers->OnFoodInsideArea.Raise(true);
  EXPECT_FALSE(IsMouthOpen(snake.Object()));
  snake._triggers->OnTriggered.Raise(Ride(snake));
  SnakeSpec otherSpec;
  otherSpec.name = "Other";
  otherSpec.head = {5.0f, 0.5f, 0.0f};
  SnakeController& other = Snake(otherSpec);
  Swallow(snake, other);
  EXPECT_EQ(snake.Movement()->MovementModifier(), nullptr);
  Feed(snake, 2.0f);
  EXPECT_EQ(NodeCount(snake), nodes);
  EXPECT_TRUE(lastFood->ActiveSelf());
  snake.Model()->StartSlicing(0);  // a death the controller no longer hears of
  Frames(2);
  EXPECT_FALSE(snake.IsBeingDestroyed());
  EXPECT_FALSE(other.Object().IsBeingDestroyed());
}

// Guards against growth counted in the snake's own spacing, and against a small meal that
// skips the bulge, the end of the ride or the food's removal: food below one spacing of the
// game's record adds no node and still does all the rest; an enemy with a spacing of its own
// grows by the game's.
TEST_F(SnakeControllerEdges, FoodGrowsByTheGamesSpacingAndASmallMealStillBulgesEndsTheModifierAndGoes) {
  SnakeSpec spec;
  spec.nodeDistance = 0.25f;  // the game's record says 0.5
  SnakeController& snake = Snake(spec);
  const int nodes = NodeCount(snake);

  snake._triggers->OnTriggered.Raise(Ride(snake));
  Frames(2);
  ASSERT_NE(std::dynamic_pointer_cast<game::snake::movement::RotationMovement>(snake.Movement()->MovementModifier()),
            nullptr);
  Feed(snake, 0.4f);
  EXPECT_EQ(NodeCount(snake), nodes);
  EXPECT_EQ(snake.Model()->NodeScaleEffects().size(), 1u);
  EXPECT_EQ(snake.Movement()->MovementModifier(), nullptr);
  EXPECT_FALSE(lastFood->ActiveSelf());

  Feed(snake, 1.0f);
  EXPECT_EQ(NodeCount(snake), nodes + 2);  // 1.0 / 0.5, not 1.0 / 0.25
  EXPECT_EQ(snake.Model()->NodeScaleEffects().size(), 2u);
}

// Guards against a ride that outlives its snake (an element keeps its rides to hand them out
// again) still calling into the snake's freed controller when it completes.
TEST_F(SnakeControllerEdges, ARideThatOutlivesItsSnakeNoLongerCallsIt) {
  SnakeController& snake = Snake({});
  auto ride = std::dynamic_pointer_cast<game::snake::movement::RotationMovement>(Ride(snake));
  ASSERT_NE(ride, nullptr);
  snake._triggers->OnTriggered.Raise(ride);
  ASSERT_EQ(ride->OnComplete.SubscriberCount(), 1u);
  world.Destroy(snake.Object());
  Frames(2);

  EXPECT_EQ(ride->OnComplete.SubscriberCount(), 0u);
  Vec3 head = ride->Position();
  for (int i = 0; i < 400; ++i) {
    Vec3 movement;
    ride->SetPosition(head);
    ride->GetMovementVector(0.02f, Vec3::Zero(), movement);
    head += movement;
  }
  EXPECT_GT(ride->Progress(), 1.0f);
}

}  // namespace
