#include <gtest/gtest.h>

#include "common/LayerType.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "game/level/BodyScaleTrigger.h"
#include "game/level/LevelGrowth.h"
#include "game/snake/control/Food.h"

namespace {

using engine::core::SceneObject;
using game::level::BodyScaleTrigger;
using game::level::LevelGrowth;
using game::snake::control::Food;

void AddFood(SceneObject& parent, float length) {
  parent.GetWorld().CreateObject("Food", &parent).AddComponent<Food>()._lengthEffect = length;
}

void AddGate(SceneObject& parent, int length) {
  parent.GetWorld().CreateObject("Gate", &parent).AddComponent<BodyScaleTrigger>()._scale.Length = length;
}

// Every item counts once, in whole nodes: food by its length over the spacing (rounded
// down), lengthening gates and rewards by their node counts; shortening gates add nothing.
// Items still switched off (a later stretch of the level, an enemy's reward) count too.
TEST(LevelGrowthTest, CountsWhatEveryFoodAndLengtheningTriggerAdds) {
  engine::core::World world;
  SceneObject& level = world.CreateObject("Level");
  SceneObject& stretch = world.CreateObject("LaterStretch", &level);
  AddFood(level, 2.0f);      // 4 nodes at 0.5
  AddFood(stretch, 1.4f);    // 2
  AddGate(level, 10);        // 10
  AddGate(level, -8);        // shortens: 0
  AddGate(stretch, 5);       // 5
  stretch.SetActive(false);
  EXPECT_EQ(LevelGrowth::NodesAddedAtMost(level, 0.5f), 21);
  EXPECT_EQ(LevelGrowth::NodesAddedAtMost(stretch, 0.5f), 7);
}

TEST(LevelGrowthTest, AnAbsurdItemOrSpacingPromisesNoEndlessRoom) {
  engine::core::World world;
  SceneObject& level = world.CreateObject("Level");
  AddFood(level, 1.0e30f);
  AddGate(level, 2'000'000'000);
  AddGate(level, 2'000'000'000);
  EXPECT_EQ(LevelGrowth::NodesAddedAtMost(level, 0.5f), 4096);
  // No spacing: food adds no countable nodes; the gates still do.
  EXPECT_EQ(LevelGrowth::NodesAddedAtMost(level, 0.0f), 4096);
  SceneObject& empty = world.CreateObject("Empty");
  EXPECT_EQ(LevelGrowth::NodesAddedAtMost(empty, 0.5f), 0);
}

// One cut for each obstacle collider, switched off ones too; other layers cut nothing, and a
// level of many obstacles keeps only a few parts waiting.
TEST(LevelGrowthTest, CutsCountTheObstacleColliders) {
  engine::core::World world;
  SceneObject& level = world.CreateObject("Level");
  const auto addCollider = [&](SceneObject& parent, common::LayerType layer) -> SceneObject& {
    SceneObject& object = world.CreateObject("Item", &parent);
    object.SetLayer(static_cast<int>(layer));
    object.AddComponent<engine::physics::BoxCollider>();
    return object;
  };
  SceneObject& bar = addCollider(level, common::LayerType::Obstacles);
  addCollider(bar, common::LayerType::Obstacles);
  addCollider(level, common::LayerType::Obstacles).SetActive(false);
  addCollider(level, common::LayerType::Food);
  world.CreateObject("NoCollider", &level).SetLayer(static_cast<int>(common::LayerType::Obstacles));
  EXPECT_EQ(LevelGrowth::CutsAtMost(level), 3);
  for (int i = 0; i < 10; ++i) addCollider(level, common::LayerType::Obstacles);
  EXPECT_EQ(LevelGrowth::CutsAtMost(level), 8);
}

}  // namespace
