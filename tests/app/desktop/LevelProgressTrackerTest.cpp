/*
 * Places snakes and a finish by hand in a bare world and checks the progress the tracker derives
 * from them on each update. Progress is the share of the way along z from where the player was
 * first found to the finish, and it is empty while either is missing.
 */
#include <gtest/gtest.h>

#include "app/desktop/LevelProgressTracker.h"
#include "common/LayerType.h"
#include "engine/core/World.h"

namespace {

using app::desktop::LevelProgressTracker;
using engine::core::SceneObject;

SceneObject& AddSnake(engine::core::World& world, const char* name, const common::Vec3& at) {
  SceneObject& snake = world.CreateObject(name);
  snake.SetLayer(static_cast<int>(common::LayerType::Snake));
  snake.GetTransform().SetPosition(at);
  return snake;
}

TEST(LevelProgressTrackerTest, FollowsThePlayerFromItsStartToTheFinish) {
  engine::core::World world;
  // The enemy is created first and stands level with the finish, so taking the first snake found
  // would give the wrong one.
  AddSnake(world, "Enemy", {5, 0, 50});
  SceneObject& player = AddSnake(world, "PlayerSnake", {0, 0, 10});
  world.CreateObject("Finish").GetTransform().SetPosition({0, 0, 50});

  LevelProgressTracker tracker;
  tracker.Update(world);
  EXPECT_EQ(tracker.Player(), &player) << "the player, not the first snake";
  ASSERT_TRUE(tracker.Progress());
  EXPECT_FLOAT_EQ(*tracker.Progress(), 0.0f);

  // From a start at z = 10 to a finish at 50, z = 30 gives 20 / 40 = 0.5. Positions past either
  // end are held at 1 and 0, and x and y do not count.
  const std::pair<common::Vec3, float> steps[] = {
      {{3, 0, 30}, 0.5f}, {{0, 0, 60}, 1.0f}, {{0, 0, 0}, 0.0f}, {{0, 5, 40}, 0.75f}};
  for (const auto& [position, expected] : steps) {
    player.GetTransform().SetPosition(position);
    tracker.Update(world);
    EXPECT_FLOAT_EQ(*tracker.Progress(), expected) << position.z;
  }
}

TEST(LevelProgressTrackerTest, ALevelWithoutSnakeOrFinishHasNoProgressUntilOneAppears) {
  engine::core::World world;
  LevelProgressTracker tracker;
  tracker.Update(world);
  EXPECT_FALSE(tracker.Progress());

  AddSnake(world, "Snake", {0, 0, 0});
  world.CreateObject("Finish").GetTransform().SetPosition({0, 0, 20});
  // After a search without result the tracker may wait up to kSearchInterval updates before
  // looking again.
  for (int frame = 0; frame < LevelProgressTracker::kSearchInterval; ++frame) tracker.Update(world);
  ASSERT_TRUE(tracker.Progress());
  EXPECT_FLOAT_EQ(*tracker.Progress(), 0.0f);
}

TEST(LevelProgressTrackerTest, TheNextLevelsSnakeStartsAgainFromZero) {
  engine::core::World world;
  world.CreateObject("Finish").GetTransform().SetPosition({0, 0, 20});
  SceneObject& first = AddSnake(world, "Player", {0, 0, 0});
  LevelProgressTracker tracker;
  tracker.Update(world);
  first.GetTransform().SetPosition({0, 0, 15});
  tracker.Update(world);
  EXPECT_FLOAT_EQ(*tracker.Progress(), 0.75f);

  world.Destroy(first);
  world.Step();
  AddSnake(world, "Player", {0, 0, 10});
  for (int frame = 0; frame <= LevelProgressTracker::kSearchInterval; ++frame) tracker.Update(world);
  ASSERT_TRUE(tracker.Progress());
  // The new start is z = 10; had the old start at 0 been kept, this would read 10 / 20 = 0.5.
  EXPECT_FLOAT_EQ(*tracker.Progress(), 0.0f);
}

}  // namespace
