/*
 * Checks how a level ends, from a collider entering a volume to the report, the result screen and
 * the level index. The first test looks at CollisionHandler alone in a bare world, with a recorder
 * as subscriber. The others boot the game scene, add a death and a finish volume with a
 * LevelController to the running level, and move objects into them. A crossing is noticed only
 * when the world steps, so each move is followed by one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "common/LayerType.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/CollisionHandler.h"
#include "game/level/LevelController.h"

namespace {

using common::Vec3;
using engine::core::SceneObject;
using engine::physics::BoxCollider;
using engine::physics::Collider;
using game::level::CollisionHandler;
using game::level::LevelController;
using Names = std::vector<std::string>;

// One unit deep along z, so the volumes at 10 and 20 are well apart and an object placed at one
// does not touch the other.
SceneObject& Volume(engine::core::World& world, const char* name, const Vec3& position) {
  SceneObject& volume = world.CreateObject(name);
  volume.GetTransform().SetPosition(position);
  volume.AddComponent<BoxCollider>(Vec3{4, 4, 1}, true);
  volume.AddComponent<CollisionHandler>();
  return volume;
}

// Starts at z = -50, outside the volumes used here, so that the first move into one counts as an
// entry.
SceneObject& Mover(engine::core::World& world, const char* name, common::LayerType layer) {
  SceneObject& mover = world.CreateObject(name);
  mover.SetLayer(static_cast<int>(layer));
  mover.GetTransform().SetPosition({0, 0, -50});
  mover.AddComponent<BoxCollider>(Vec3{0.5f, 0.5f, 0.5f}, false);
  return mover;
}

// Records which of its handlers saw which collider, in call order.
struct Recorder {
  void First(Collider& other) { calls.push_back("first " + other.Object().Name()); }
  void Second(Collider& other) { calls.push_back("second " + other.Object().Name()); }
  void Left(Collider& other) { calls.push_back("left " + other.Object().Name()); }
  std::vector<std::string> calls;
};

TEST(CollisionHandlerTest, RelaysEntriesToEverySubscriberInOrderAndExits) {
  engine::core::World world;
  SceneObject& volume = Volume(world, "Volume", {0, 0, 0});
  auto& relay = *volume.GetComponent<CollisionHandler>();
  SceneObject& mover = Mover(world, "Mover", common::LayerType::Default);
  // A step with the mover outside comes first, so the next one sees it enter.
  world.Step();
  mover.GetTransform().SetPosition({0, 0, 0});
  world.Step();  // nobody listens yet: nothing to call

  Recorder recorder;
  // Second is subscribed ahead of First on purpose: the expected calls follow the order of
  // subscription, not that of the names or declarations.
  relay.OnEnter.Subscribe<&Recorder::Second>(&recorder);
  relay.OnEnter.Subscribe<&Recorder::First>(&recorder);
  relay.OnExit.Subscribe<&Recorder::Left>(&recorder);
  // The mover is already inside, so it has to leave before it can enter again. That gives the exit
  // call first, then the two entry calls.
  mover.GetTransform().SetPosition({0, 0, 50});
  world.Step();
  mover.GetTransform().SetPosition({0, 0, 0});
  world.Step();
  EXPECT_EQ(recorder.calls, (std::vector<std::string>{"left Mover", "second Mover", "first Mover"}));
}

// The game scene of the flow fixture with a level of our own: a death volume at z = 10 and a
// finish at z = 20, both watched by a level controller.
class LevelEnd : public coiltest::GameSceneFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Boot());
    StartAnalytics();
    Step();
    // The level has to be running with its start as the only report, as the tests below count from
    // there.
    ASSERT_EQ(Reports().size(), 1u);
    SceneObject& level = *world->FindObject("GameRoot")->FindChild("LevelA");
    SceneObject& death = Volume(*world, "Death", {0, 0, 10});
    SceneObject& finish = Volume(*world, "Finish", {0, 0, 20});
    death.SetParent(&level);
    finish.SetParent(&level);
    // The batch lasts until SetUp returns, so both triggers are assigned before it closes.
    engine::core::World::CreationBatch batch(*world);
    controller = &level.AddComponent<LevelController>();
    controller->deathTrigger = death.GetComponent<CollisionHandler>();
    controller->finishTrigger = finish.GetComponent<CollisionHandler>();
  }

  // Places the mover instead of carrying it along: going from -50 to 20 in one move does not touch
  // the death volume at 10.
  void MoveTo(SceneObject& mover, float z) {
    mover.GetTransform().SetPosition({0, 0, z});
    Step();
  }

  // Belongs to the level object, so it is valid only as long as that level exists.
  LevelController* controller = nullptr;
};

TEST_F(LevelEnd, TheSnakeHeadReachingTheFinishWinsTheLevel) {
  SceneObject& head = Mover(*world, "Head", common::LayerType::Snake);
  MoveTo(head, 20);
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, true)}));
  EXPECT_EQ(ScreenNames(), (Names{"VictoryScreen"}));
  // A win moves the index on from 0 to 1; the loss in the next test leaves it at 0.
  EXPECT_EQ(Levels().CurrentLevelIndex(), 1);
}

TEST_F(LevelEnd, TheSnakeHeadEnteringTheDeathVolumeLosesTheLevelEveryTime) {
  SceneObject& head = Mover(*world, "Head", common::LayerType::Snake);
  MoveTo(head, 10);
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, false)}));
  EXPECT_EQ(ScreenNames(), (Names{"LoseScreen"}));
  EXPECT_EQ(Levels().CurrentLevelIndex(), 0);
  // The volumes keep reporting under the result screen.
  MoveTo(head, 0);
  // The move to 0 took the head out, so this is a new entry and not a continued stay.
  MoveTo(head, 10);
  // One start and two losses: the second entry is reported as well.
  EXPECT_EQ(Reports().size(), 3u);
}

TEST_F(LevelEnd, OtherObjectsEnteringTheVolumesChangeNothing) {
  // SnakePart is among them: body parts passing through a volume must not end the level, only the
  // head's layer does.
  for (common::LayerType layer : {common::LayerType::SnakePart, common::LayerType::Food, common::LayerType::Default}) {
    SceneObject& other = Mover(*world, "Other", layer);
    MoveTo(other, 10);
    MoveTo(other, 20);
  }
  // Only the start from SetUp is there, after six entries.
  EXPECT_EQ(Reports().size(), 1u);
  EXPECT_TRUE(ScreenNames().empty());
}

TEST_F(LevelEnd, SwitchingTheControllerOffAndOnLeavesOneSubscriptionOnEachVolume) {
  controller->SetEnabled(false);
  // Switching off has to remove the handler, or each off and on cycle would add another one.
  EXPECT_EQ(controller->deathTrigger->OnEnter.SubscriberCount(), 0u);
  controller->SetEnabled(true);
  controller->SetEnabled(false);
  controller->SetEnabled(true);
  // After two full cycles a leftover subscription would make this 2 or more.
  EXPECT_EQ(controller->deathTrigger->OnEnter.SubscriberCount(), 1u);
  EXPECT_EQ(controller->finishTrigger->OnEnter.SubscriberCount(), 1u);
  SceneObject& head = Mover(*world, "Head", common::LayerType::Snake);
  MoveTo(head, 20);
  // The controller still works after the cycles, and a single entry gives a single completion.
  EXPECT_EQ(Reports(), (std::vector<Report>{Start(0), Completed(0, true)}));
}

}  // namespace
